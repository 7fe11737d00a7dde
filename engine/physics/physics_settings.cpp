/*
 * Converts layer pairs to and from JSON, registers the settings asset's fields and edits the
 * symmetric layer matrix.
 */
#include "engine/physics/physics_settings.h"

#include "engine/core/reflect.h"

#include <nlohmann/json.hpp>

namespace engine {

/// [a, b] with both layers in 0..31.
template <>
struct Codec<LayerPair> {
    static void Read(const nlohmann::json& j, LayerPair& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() ||
            !j[1].is_number_integer())
            return ctx.Error("expected a pair of layers [a, b]");
        for (int i = 0; i < 2; ++i) {
            // The parser stores non-negative integers as unsigned, so -1 fails the first test, and
            // a huge value is compared at 64 bits before get<int> could narrow it.
            const bool inRange = j[i].is_number_unsigned() && j[i].get<uint64_t>() <= 31;
            if (!inRange) return ctx.Error("layer " + j[i].dump() + " is outside 0..31");
        }
        v.a = j[0].get<int>();
        v.b = j[1].get<int>();
    }
    static void Write(const LayerPair& v, nlohmann::json& out) { out = {v.a, v.b}; }
};

CS_ASSET(PhysicsSettings) {
    CS_FIELD(ignoreCollisions);
    CS_FIELD(friction);
    CS_FIELD(bounciness);
}

void LayerMatrix::Set(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const uint32_t ab = 1u << b, ba = 1u << a;
    // Both rows change to keep the matrix symmetric: Set(6, 8, false) clears bit 8 of row 6 and
    // bit 6 of row 8.
    bits_[a] = collide ? bits_[a] | ab : bits_[a] & ~ab;
    bits_[b] = collide ? bits_[b] | ba : bits_[b] & ~ba;
}

}  // namespace engine
