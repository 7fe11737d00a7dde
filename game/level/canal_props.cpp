/*
 * Lines the banks of a canal with theme props. PlaceCanalProps walks each edge of the bank loops
 * and tries a near row and then, on most headings, far rows along it. Each candidate spot goes
 * through one shared test against the area, the keep-clear boxes, the props already placed and the
 * water, so rows laid earlier win the ground. All rows draw from one Sequence, so adding, removing
 * or reordering a draw changes everything placed after it for the same seed.
 */
#include "game/level/canal_props.h"

#include "game/level/canal_theme.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace game {
namespace {

using engine::Vec2;

constexpr float kWallHalf = 0.6f;     // half the bank wall's thickness
constexpr float kNearGap = 1.4f;      // from the wall's land face to a near prop's edge
constexpr float kFarStart = 9.0f;     // from the wall to the first far row's edge
constexpr float kRowGap = 3.0f;       // between the far rows
constexpr int kFarRows = 2;
constexpr float kReach = 60.0f;       // props stop this far past the water: nobody sees them
constexpr float kWaterGap = 0.8f;     // a footprint keeps this far from any water

// SplitMix64: unsigned arithmetic, so its wrap-around is the defined kind.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : state_(seed) {}
    float Next() {  // 0 <= x < 1
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The shift leaves 24 bits, which a float holds exactly, so the largest result is 16777215
        // / 16777216 and 1 is never reached.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint64_t state_;
};

const CanalPropKind& Pick(std::span<const CanalPropKind> kinds, Sequence& seq) {
    float total = 0;
    for (const CanalPropKind& k : kinds) total += k.weight;
    float x = seq.Next() * total;
    for (const CanalPropKind& k : kinds) {
        if (x < k.weight) return k;
        x -= k.weight;
    }
    // Rounding in the subtractions can leave x just past the last weight, so the last kind takes
    // that case.
    return kinds.back();
}

// Widening the box by the prop's radius treats the footprint as a square, so near a corner it
// keeps slightly more distance than the circle needs. A box with a negative size works the same as
// a positive one.
bool InBox(const CanalClearBox& b, Vec2 p, float grow) {
    const Vec2 half = glm::abs(b.size) * 0.5f + grow;
    return std::abs(p.x - b.centre.x) <= half.x && std::abs(p.y - b.centre.y) <= half.y;
}

}  // namespace

bool CanalCircleOnLand(const std::vector<CanalBox>& water, const std::vector<CanalBox>& islands,
                       Vec2 centre, float radius, float gap) {
    if (Canal::IsWater(water, islands, centre)) return false;
    const float r = radius + gap;
    // Sixteen directions, a sixteenth of a turn apart, are sampled on two rings. A radius of 0.5
    // with a gap of 0.8 gives r = 1.3 and rings at 0.65 and 1.3.
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 0.39269908f;
        for (float f : {0.5f, 1.0f})
            if (Canal::IsWater(water, islands, centre + Vec2(std::cos(a), std::sin(a)) * r * f))
                return false;
    }
    return true;
}

std::vector<CanalProp> PlaceCanalProps(const std::vector<CanalBox>& water,
                                       const std::vector<CanalBox>& islands, CanalTheme theme,
                                       std::uint64_t seed,
                                       const std::vector<CanalClearBox>& keepClear) {
    std::vector<CanalProp> out;
    if (water.empty()) return out;
    const CanalLook& look = LookOf(theme);
    // The bounds start inside out so the first box sets both. A box's corners may come in either
    // order, hence the min and max over from and to.
    Vec2 lo(1e30f), hi(-1e30f);
    for (const CanalBox& b : water) {
        lo = glm::min(lo, glm::min(b.from, b.to));
        hi = glm::max(hi, glm::max(b.from, b.to));
    }
    lo -= kReach;
    hi += kReach;
    Sequence seq(seed);
    // Only the centre is held to the area; the radius counts in the other tests. It reads `out` by
    // reference, so each prop blocks the ones tried after it, with 0.4 m left between footprints.
    const auto free = [&](Vec2 p, float r) {
        if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return false;
        for (const CanalClearBox& b : keepClear)
            if (InBox(b, p, r)) return false;
        for (const CanalProp& o : out)
            if (glm::length(o.at - p) < o.radius + r + 0.4f) return false;
        return CanalCircleOnLand(water, islands, p, r, kWaterGap);
    };
    // `dir` and `land` must be unit vectors. `t` is where the next prop's near edge falls along
    // the bank: at t = 4 a prop of radius 0.6 is centred at 4.6, and the next one starts at least
    // 0.5 past 5.2.
    const auto row = [&](Vec2 a, Vec2 dir, Vec2 land, float length, float offset,
                         std::span<const CanalPropKind> kinds, float spacing) {
        if (kinds.empty()) return;
        float t = seq.Range(1.0f, spacing);
        while (t < length) {
            const CanalPropKind& kind = Pick(kinds, seq);
            const float along = t + kind.radius;
            if (along > length) break;
            const Vec2 p = a + dir * along + land * (offset + kind.radius);
            // A refused spot still moves `t` on, which leaves a gap in the row, but it takes no
            // draws for yaw or tint.
            if (free(p, kind.radius)) {
                CanalProp prop;
                prop.model = kind.model;
                prop.at = p;
                prop.radius = kind.radius;
                // Face the water, give or take a little.
                const Vec2 face = -land;
                // With x first in atan2, yaw 0 looks along +y of the ground plane and 90 along +x.
                // A bank running along +x has land at (0, -1), so its props face (0, 1) at about 0
                // degrees.
                prop.yaw = glm::degrees(std::atan2(face.x, face.y)) + seq.Range(-6, 6);
                if (kind.tinted && !look.tints.empty()) {
                    // The clamp keeps the index valid should the float product round up to the
                    // list's size.
                    const auto i = std::min(static_cast<std::size_t>(seq.Next() * look.tints.size()),
                                            look.tints.size() - 1);
                    prop.colour = look.tints[i];
                }
                out.push_back(std::move(prop));
            }
            t = along + kind.radius + seq.Range(0.5f, spacing);
        }
    };
    for (const auto& loop : Canal::BankLoops(water, islands)) {
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const Vec2 a = loop[k], b = loop[(k + 1) % loop.size()];
            const float length = glm::length(b - a);
            // Skipping short edges also keeps the division below away from zero.
            if (length < 1) continue;
            const Vec2 dir = (b - a) / length;
            const Vec2 land{dir.y, -dir.x};  // the water lies on the left
            const float wallFace = kWallHalf + look.pathWidth;
            // In town this is 0.6 + 3.5 + 1.4 = 5.5 m from the bank line to a prop's near edge;
            // row adds the radius to get its centre.
            row(a, dir, land, length, wallFace + kNearGap, look.near, 10.0f);
            // Nothing tall behind the start of a canal, between the camera and the boat.
            if (land.y < -0.7f) continue;
            // Each further row lies 15 m behind the last: in town the near edges are at 13.1 and
            // 28.1 m.
            for (int r = 0; r < kFarRows; ++r)
                row(a, dir, land, length,
                    wallFace + kFarStart + static_cast<float>(r) * (12.0f + kRowGap), look.far,
                    4.5f);
        }
    }
    return out;
}

}  // namespace game
