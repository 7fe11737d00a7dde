#pragma once
// Physics settings, authored as the resource "PhysicsSettings":
//   {"asset": "PhysicsSettings", "ignoreCollisions": [[6, 8], [7, 7]],
//    "friction": 0.6, "bounciness": 0}
// Without the resource every layer touches every layer.

#include "engine/core/resources.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// Two layers (0..31) that never touch; authored as [a, b].
struct LayerPair {
    int a = 0;
    int b = 0;
};

class PhysicsSettings : public Asset {
public:
    /// Resource name the physics system loads when it starts.
    static constexpr const char* kResourceName = "PhysicsSettings";

    std::vector<LayerPair> ignoreCollisions;  ///< Layer pairs that never touch.
    float friction = 0.6f;                    ///< Of every solid contact, >= 0.
    float bounciness = 0;                     ///< Restitution of solid contacts, 0..1.
};

/// Which layers touch which: 32 x 32, symmetric, all true by default.
class LayerMatrix {
public:
    LayerMatrix() { bits_.fill(0xffffffffu); }
    /// False for layers outside 0..31.
    bool Collides(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (bits_[static_cast<size_t>(a)] >> b) & 1u;
    }
    /// A bit per layer (0..31) that touches layer a; none for a outside 0..31.
    uint32_t CollidingWith(int a) const {
        return a < 0 || a > 31 ? 0 : bits_[static_cast<size_t>(a)];
    }
    /// Ignored for layers outside 0..31.
    void Set(int a, int b, bool collide);
    void Reset() { bits_.fill(0xffffffffu); }

private:
    std::array<uint32_t, 32> bits_{};
};

}  // namespace engine
