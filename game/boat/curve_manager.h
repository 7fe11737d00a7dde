#pragma once
// The game's arcs: the quadratic curve from a through control point b to c.

#include "engine/core/math.h"

namespace game {

class CurveManager {
public:
    /// The curve point at t clamped to 0..1: a at t <= 0, c at t >= 1.
    static engine::Vec3 Curve(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);
    /// As Curve without the clamp: overshoots beyond a and c.
    static engine::Vec3 CurveUnclamped(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);
};

}  // namespace game
