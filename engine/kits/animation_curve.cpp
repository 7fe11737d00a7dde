/*
 * Interpolates smoothly through time-sorted keys without storing slopes. Evaluate finds the two
 * keys around a time and derives their slopes from neighbouring keys. AddKey keeps the order this
 * search relies on.
 */
#include "engine/kits/animation_curve.h"

#include "engine/core/reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_RECORD(AnimationCurve) { CS_FIELD(keys); }

namespace {

// Slope at key i from its neighbours (one-sided at the ends).
float Tangent(const std::vector<Vec2>& k, size_t i) {
    const size_t a = i == 0 ? 0 : i - 1;
    const size_t b = std::min(i + 1, k.size() - 1);
    const float dt = k[b].x - k[a].x;
    return dt > 0 ? (k[b].y - k[a].y) / dt : 0.0f;
}

}  // namespace

void AnimationCurve::AddKey(float time, float value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Vec2& k, float t) { return k.x < t; });
    if (it != keys.end() && it->x == time) {
        it->y = value;
        return;
    }
    keys.insert(it, Vec2(time, value));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // NaN and both infinities give the first value.
    if (!std::isfinite(time) || time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].x < time) ++i;
    const Vec2 p0 = keys[i], p1 = keys[i + 1];
    const float dt = p1.x - p0.x;
    // Negated so that a NaN gap also returns here.
    if (!(dt > 0)) return p1.y;
    // Cubic Hermite between the two keys.
    const float s = (time - p0.x) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time, so dt scales them to s. Keys (0, 0), (0.5, 1.1), (1, 1) at time
    // 0.25 give s = 0.5, m0 = 1.1, m1 = 0.5 and the result 0.625.
    const float m0 = Tangent(keys, i) * dt, m1 = Tangent(keys, i + 1) * dt;
    return (2 * s3 - 3 * s2 + 1) * p0.y + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1.y +
           (s3 - s2) * m1;
}

}  // namespace engine
