#pragma once
// Gives a button its feel: it shrinks to 87.5 % while pressed and grows back on release (in
// real time), runs its action on click (or on press with callOnHold) and asks for a light
// haptic pulse after the action.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_events.h"

namespace game {

class ButtonClick : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
public:
    /// Scale while held down, as a factor of the normal scale.
    static constexpr float kPressedScale = 0.875f;
    /// Scale units per second of real time the press animation moves.
    static constexpr float kSpeed = 3;

    bool singleClick = false;  ///< The action runs only on the first click.
    bool callOnHold = false;   ///< The action runs on press instead of on click.
    engine::EventList<> onClick;

    void OnEnable() { firstDown = false; }
    void LateUpdate();
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;

    bool animating() const { return startAnimate; }

private:
    void CallFunction();

    bool _clickedOnce = false;
    bool startAnimate = false;
    bool animateUp = false;
    engine::Vec3 currentScale{1, 1, 1};
    bool firstDown = false;
};

}  // namespace game
