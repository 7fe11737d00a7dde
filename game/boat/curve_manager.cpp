/*
 * Evaluates a quadratic Bézier by nested interpolation: p runs along a to b, q along b to c, and
 * the result lies between them at the same t.
 */
#include "game/boat/curve_manager.h"

#include <algorithm>

namespace game {

engine::Vec3 CurveManager::Curve(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t) {
    return CurveUnclamped(a, b, c, std::clamp(t, 0.0f, 1.0f));
}

engine::Vec3 CurveManager::CurveUnclamped(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t) {
    const engine::Vec3 p = a + (b - a) * t;
    const engine::Vec3 q = b + (c - b) * t;
    return p + (q - p) * t;
}

}  // namespace game
