#include "engine/core/random.h"

#include "engine/core/world_static.h"

#include <array>
#include <cmath>

namespace engine::Random {
namespace {
// xoshiro128** : small, fast and the same on every platform.
// Per world: each world's stream starts from its own seed.
WorldStatic<std::array<uint32_t, 4>> gWorldState{{1, 2, 3, 4}};
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t Next() {
    std::array<uint32_t, 4>& state = gWorldState.value();
    const uint32_t result = Rotl(state[1] * 5, 7) * 9;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}
}  // namespace

void InitState(uint64_t seed) {
    // splitmix64 spreads any seed (even 0) over the whole state.
    uint64_t z = seed;
    for (uint32_t& s : gWorldState.value()) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        s = static_cast<uint32_t>(x ^ (x >> 31));
    }
}

float value() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }

float Range(float min, float max) { return min + (max - min) * value(); }

int Range(int min, int max) {
    if (max <= min) return min;
    // 64-bit span: max - min can exceed the int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t r = ((static_cast<uint64_t>(Next()) << 32) | Next()) % span;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

Vec3 insideUnitSphere() {
    for (;;) {
        Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec2 insideUnitCircle() {
    for (;;) {
        Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

}  // namespace engine::Random
