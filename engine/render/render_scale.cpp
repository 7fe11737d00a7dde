/*
 * Averages frame times over whole windows and moves the scale at most one step per window, between
 * kMinScale and 1.
 */
#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderScaleGovernor::Update(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 0.25) return scale_;
    sum_ += seconds;
    if (++count_ < kWindow) return scale_;
    const double mean = sum_ / count_;
    const double span = sum_;
    sum_ = 0;
    count_ = 0;
    sinceRaise_ += span;
    if (mean > kSlowSeconds) {
        fastFor_ = 0;
        if (scale_ > kMinScale) {
            // Long frames right after a raise: that scale was too much; wait longer next time.
            if (sinceRaise_ < 3) raiseWait_ = std::min(raiseWait_ * 2, 120.0);
            scale_ = std::max(kMinScale, scale_ - kStep);
        }
    } else if (mean < kFastSeconds) {
        fastFor_ += span;
        // With 10 ms frames a window spans 0.3 s, so the initial 4 s wait is met after 14 windows,
        // at 4.2 s.
        if (fastFor_ >= raiseWait_ && scale_ < 1) {
            scale_ = std::min(1.0f, scale_ + kStep);
            fastFor_ = 0;
            sinceRaise_ = 0;
        }
    } else {
        // A middling window also restarts the wait, so fast time must be unbroken.
        fastFor_ = 0;
    }
    return scale_;
}

}  // namespace engine
