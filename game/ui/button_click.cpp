/*
 * Pointer events set flags and run the action, while LateUpdate moves the scale towards the
 * pressed or resting size chosen by animateUp. A release before the shrink has finished turns the
 * movement round from wherever it is. The animation stays on while the button is held and ends
 * once it is released and back at rest.
 */
#include "game/ui/button_click.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/event_list_codec.h"
#include "game/framework/sa.h"

#include <cmath>

namespace game {

CS_TYPE(ButtonClick) {
    CS_FIELD(singleClick);
    CS_FIELD(callOnHold);
    CS_FIELD(onClick);
}

void ButtonClick::OnPointerDown(engine::PointerEventData&) {
    // Read once per enable, since a quick second press may find the scale still mid-animation.
    if (!firstDown) {
        currentScale = transform().localScale();
        firstDown = true;
    }
    startAnimate = true;
    animateUp = false;
    if (callOnHold) CallFunction();
}

void ButtonClick::OnPointerUp(engine::PointerEventData&) { animateUp = true; }

void ButtonClick::OnPointerClick(engine::PointerEventData&) {
    if (!callOnHold) CallFunction();
}

void ButtonClick::CallFunction() {
    if (singleClick) {
        if (_clickedOnce) return;
        _clickedOnce = true;
    }
    onClick.Invoke();
    SA::PlayHaptic(SA::HapticTypes::LightImpact);
}

void ButtonClick::LateUpdate() {
    if (!startAnimate) return;
    const engine::Vec3 target = animateUp ? currentScale : currentScale * kPressedScale;
    const engine::Vec3 scale = transform().localScale();
    const engine::Vec3 d = target - scale;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = kSpeed * engine::Time::unscaledDeltaTime();
    // The last step lands on the target instead of overshooting; from a scale of (1, 1, 1) the
    // distance is about 0.217, or 0.07 s at kSpeed.
    transform().SetLocalScale(distance <= step ? target : scale + d * (step / distance));
    if (!animateUp) return;
    const engine::Vec3 left = transform().localScale() - currentScale;
    if (left.x * left.x + left.y * left.y + left.z * left.z < 1e-10f) {
        startAnimate = false;
        animateUp = false;
    }
}

}  // namespace game
