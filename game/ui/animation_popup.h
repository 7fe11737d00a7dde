#pragma once
// Pops its widget in (or out) by scaling it along a curve over game time: by default from
// nothing up to 110 % and back to its authored scale in 0.25 s, every time it is enabled.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/kits/animation_curve.h"

namespace game {

class AnimationPopup : public engine::Behaviour {
public:
    /// Keep the authored scaleCurve instead of the built-in pop. Default false.
    bool ownCurve = false;
    /// Scale factor over curve time; the curve runs at 4 curve units per second.
    engine::AnimationCurve scaleCurve;

    void Awake();
    void OnEnable();
    void LateUpdate();
    /// Starts the pop forwards, or backwards (shrinking away) when `reverse`.
    void StartPopup(bool reverse);

    bool running() const { return startAnimation; }

private:
    void SetCurve();
    void ResetScale();
    void PopupAnimation();

    bool reverse = false;
    engine::Vec3 currentScale{1, 1, 1};
    bool startAnimation = false;
    float t = 0;
};

}  // namespace game
