/*
 * Reshapes a linear fraction by an easing curve, and joins two of those curves into a bump that
 * rises and falls.
 */
#include "engine/kits/tween.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutBack: {
            // The usual overshoot constant: about 10% past the end at t = 0.6.
            constexpr float c = 1.70158f;
            const float u = t - 1;
            // u runs from -1 to 0, so the terms cancel to 0 at the start and vanish at the end,
            // leaving 1.
            return 1 + (c + 1) * u * u * u + c * u * u;
        }
    }
    return t;
}

float PunchValue(float t) {
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    constexpr float kPeak = 0.3f;
    // Both halves meet at 1 when t is kPeak. At t = 0.65 the fall is half done and the result is
    // 0.5.
    return t < kPeak ? EaseValue(Ease::OutQuad, t / kPeak)
                     : 1 - EaseValue(Ease::InOutQuad, (t - kPeak) / (1 - kPeak));
}

}  // namespace engine
