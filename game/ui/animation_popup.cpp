/*
 * Scales a widget along a curve, with the scale read once in Awake as the base of each product.
 * OnEnable and StartPopup set the time and direction and write the first scale at once. LateUpdate
 * then steps t until it passes the end of the curve.
 */
#include "game/ui/animation_popup.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

CS_TYPE(AnimationPopup) {
    CS_FIELD(ownCurve);
    CS_FIELD(scaleCurve);
    r.Method("StartPopup", &AnimationPopup::StartPopup);
}

void AnimationPopup::Awake() { currentScale = transform().localScale(); }

void AnimationPopup::SetCurve() {
    if (ownCurve) return;
    scaleCurve.Clear();
    scaleCurve.AddKey(0, 0);
    scaleCurve.AddKey(0.5f, 1.1f);
    scaleCurve.AddKey(1, 1);
}

void AnimationPopup::OnEnable() {
    SetCurve();
    reverse = false;
    t = 0;
    startAnimation = true;
    ResetScale();
}

void AnimationPopup::StartPopup(bool backwards) {
    SetCurve();
    reverse = backwards;
    t = reverse ? scaleCurve.lastKeyTime() : 0;
    startAnimation = true;
    ResetScale();
}

void AnimationPopup::ResetScale() { transform().SetLocalScale(currentScale * scaleCurve.Evaluate(t)); }

void AnimationPopup::LateUpdate() {
    if (startAnimation) PopupAnimation();
}

void AnimationPopup::PopupAnimation() {
    // An own curve whose last key is at 2 therefore plays for 0.5 s.
    const float step = 4 * engine::Time::deltaTime();
    t += reverse ? -step : step;
    ResetScale();
    if ((reverse && t <= 0) || (!reverse && t >= scaleCurve.lastKeyTime())) startAnimation = false;
}

}  // namespace game
