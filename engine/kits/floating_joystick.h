#pragma once
// An on-screen joystick that appears where it is pressed: its background is hidden until a
// press on the joystick's area (a graphic catching input on its object), then placed at the
// touch point (moved in so the whole ring shows inside the safe area) and shown; dragging
// moves the handle and sets the axes, measured from the touch point; releasing hides the
// background and zeroes the axes. It is driven by the ordinary pointer events, so a press
// injected into the input state (tests, autoplay) works like a finger.
//
// Arrow keys, WASD and a game controller's left stick drive the same axes while no finger
// holds the joystick; the moment they start steering counts as a press (onPointerDown runs).
//
// Objects: the joystick (area, with a catching Image), `background` (a child, shown while
// pressed) and `handle` (a child of the background).

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

class FloatingJoystick : public Behaviour,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

    /// Handle travel as a fraction of the background's radius. Default 1.
    float handleRange = 1;
    /// Deflection (0..1 of the radius) below which the axes read 0. Default 0.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    /// Report the horizontal axis as -1, 0 or 1 (0 near the vertical).
    bool snapX = false;
    /// Report the vertical axis as -1, 0 or 1 (0 near the horizontal).
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    /// Runs after each press has placed the joystick (the game starts play here).
    EventList<> onPointerDown;

    /// Presses and keys steer the axes; false leaves them to the pointer alone. Default true.
    bool keyboardAndController = true;

    /// -1..1, snapped when snapX.
    float Horizontal() const;
    /// -1..1, snapped when snapY.
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    void Start();
    /// Notices keys and the controller starting to steer.
    void Update();
    void OnDisable();
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

private:
    float Snap(Vec2 in, float value, AxisOptions axis) const;
    void Release();
    /// The axes from keys and the controller stick, limited to length 1.
    Vec2 KeyInput() const;
    /// The pointer's axes while it holds the joystick, otherwise the keys'.
    Vec2 Axes() const;

    Vec2 input_{0, 0};
    Vec2 touch_{0, 0};  ///< Screen pixels where the held press began.
    bool pointerHeld_ = false;
    bool keysSteering_ = false;
};

}  // namespace engine
