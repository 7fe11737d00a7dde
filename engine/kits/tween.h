#pragma once
// Tweens: a value eased from one end to the other over a few seconds, stepped by the caller
// with whichever clock it likes. Plain values, no behaviour and no allocation, so effects can
// keep as many as they need in a vector.
//
//   engine::Tween<float> punch{1.3f, 1.0f, 0.2f, engine::Ease::OutBack};
//   punch.Advance(dt);  label.SetLocalScale(Vec3(punch.Value()));

#include <algorithm>
#include <cmath>

namespace engine {

/// The shape of a tween's motion over its time.
enum class Ease {
    Linear,
    InQuad,     ///< Starts slow.
    OutQuad,    ///< Ends slow.
    InOutQuad,  ///< Slow at both ends.
    OutBack,    ///< Overshoots the end a little, then settles on it.
};

/// The eased fraction for a linear fraction `t` (clamped to 0..1; NaN counts as 0). Every
/// ease gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

/// A bump for punches: 0 at t = 0, 1 at t = 0.3, back to 0 at t = 1 (t clamped to 0..1).
float PunchValue(float t);

/// A value moving from `from` to `to` over `duration` seconds.
template <class T>
struct Tween {
    T from{};
    T to{};
    float duration = 1;  ///< Seconds; 0 or less ends at once.
    Ease ease = Ease::Linear;
    float elapsed = 0;  ///< Seconds advanced so far.

    /// Moves time on by `dt` seconds (negative or non-finite steps are ignored). Returns
    /// true while the tween still has time to run after this step.
    bool Advance(float dt) {
        if (std::isfinite(dt) && dt > 0) elapsed = std::min(elapsed + dt, std::max(duration, 0.0f));
        return !Done();
    }
    /// 0..1 through the tween; 1 for a tween without duration.
    float Fraction() const { return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f; }
    bool Done() const { return Fraction() >= 1; }
    T Value() const { return from + (to - from) * EaseValue(ease, Fraction()); }
};

}  // namespace engine
