/*
 * Turns a press and drag, or keys and a controller stick, into two axes. Pointer events store
 * their result in input_, while keys are read afresh on each query; Axes picks the pointer while
 * it is held. OnPointerDown must record the touch point before OnDrag, which measures from it.
 * Release clears the pointer's state and hides the ring.
 */
#include "engine/kits/floating_joystick.h"

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_list_codec.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"

#include <cmath>

namespace engine {

CS_ENUM(FloatingJoystick::AxisOptions, "Both", "Horizontal", "Vertical");

CS_TYPE(FloatingJoystick) {
    CS_FIELD(handleRange);
    CS_FIELD(deadZone);
    CS_FIELD(axisOptions);
    CS_FIELD(snapX);
    CS_FIELD(snapY);
    CS_FIELD(background);
    CS_FIELD(handle);
    CS_FIELD(onPointerDown);
    CS_FIELD(keyboardAndController);
}

namespace {
bool AnyKey(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}
}  // namespace

Vec2 FloatingJoystick::KeyInput() const {
    if (!keyboardAndController || !World::Current()) return {0, 0};
    Vec2 in{0, 0};
    // Opposite keys cancel out, and keys add to the stick. Up and right together give (1, 1),
    // scaled at the end to about (0.71, 0.71), so diagonals are no stronger.
    if (AnyKey({"left", "a"})) in.x -= 1;
    if (AnyKey({"right", "d"})) in.x += 1;
    if (AnyKey({"up", "w"})) in.y += 1;
    if (AnyKey({"down", "s"})) in.y -= 1;
    in += Input::stick();
    // The unused axis goes before the length is taken, so a push along it can't get past the dead
    // zone.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;
    const float length = glm::length(in);
    // Written as a negated comparison so that a NaN length also reads as no input.
    if (!(length > deadZone)) return {0, 0};
    return length > 1 ? in / length : in;
}

Vec2 FloatingJoystick::Axes() const { return pointerHeld_ ? input_ : KeyInput(); }

float FloatingJoystick::Horizontal() const {
    const Vec2 in = Axes();
    return snapX ? Snap(in, in.x, AxisOptions::Horizontal) : in.x;
}

float FloatingJoystick::Vertical() const {
    const Vec2 in = Axes();
    return snapY ? Snap(in, in.y, AxisOptions::Vertical) : in.y;
}

void FloatingJoystick::Update() {
    const bool steering = !pointerHeld_ && KeyInput() != Vec2(0, 0);
    // Only the change from rest to steering counts as a press. A held pointer makes `steering`
    // false, so keys still down when it lifts count as a new start.
    const bool started = steering && !keysSteering_;
    keysSteering_ = steering;
    if (started) onPointerDown.Invoke();
}

float FloatingJoystick::Snap(Vec2 in, float value, AxisOptions axis) const {
    // Also keeps a zero vector away from normalize below.
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    // Angle from straight up, 0..180 degrees: a push close to one axis zeroes the other.
    const float angle = glm::degrees(std::acos(std::clamp(glm::normalize(in).y, -1.0f, 1.0f)));
    // Splits the circle into eight directions: a push 17 degrees from straight up reads (0, 1),
    // one at 45 degrees to the right reads (1, 1).
    if (axis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0 : sign;
    return angle > 67.5f && angle < 112.5f ? 0 : sign;
}

void FloatingJoystick::Start() {
    if (RectTransform* bg = background.get()) {
        bg->pivot = {0.5f, 0.5f};
        bg->gameObject().SetActive(false);
    }
    if (RectTransform* h = handle.get()) {
        // With anchors and pivot centred, an anchored position of (0, 0) is the middle of the ring
        // and OnDrag can write the deflection directly.
        h->anchorMin = h->anchorMax = h->pivot = {0.5f, 0.5f};
        h->anchoredPosition = {0, 0};
    }
}

void FloatingJoystick::OnPointerDown(PointerEventData& event) {
    RectTransform* bg = background.get();
    const RectTransform* area = GetComponent<RectTransform>();
    touch_ = event.position;
    if (bg && area) {
        // The background's pivot goes to the touch point, in the area's own space, moved in
        // just enough for the whole ring to show inside the safe area. The axes still read
        // from the touch point, so a press near a corner steers as one anywhere else.
        const Canvas* canvas = bg->rootCanvas();
        // The rect is in canvas units and the touch in screen pixels: a ring of 200 units at scale
        // 1.5 covers 300 pixels.
        const Vec2 ring = bg->rect().size() * (canvas ? canvas->scaleFactor() : 1.0f);
        const Vec2 at = ScreenFit::Inside(event.position, ring, Screen::safeArea());
        Vec2 local;
        if (area->ScreenToLocal(at, local)) {
            const Rect r = area->rect();
            // An anchored position counts from the anchor point, not from the area's origin. With
            // the area's min at (-200, -100) and anchors at 0, a local point (50, 20) becomes
            // (250, 120).
            const Vec2 anchors = bg->anchorMin + (bg->anchorMax - bg->anchorMin) * bg->pivot;
            bg->anchoredPosition = local - (r.min() + r.size() * anchors);
        }
        bg->gameObject().SetActive(true);
    }
    pointerHeld_ = true;
    // Run at the touch point itself, this zeroes the axes and centres the handle before listeners
    // are told of the press.
    OnDrag(event);
    onPointerDown.Invoke();
}

void FloatingJoystick::OnDrag(PointerEventData& event) {
    const RectTransform* bg = background.get();
    if (!bg) return;
    const Canvas* canvas = bg->rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 radius = bg->rect().size() * 0.5f;  // canvas units
    if (!(radius.x > 0 && radius.y > 0)) return;
    // Full deflection is the ring's radius in pixels: with a radius of 100 units at scale 1.5, a
    // drag of 75 pixels reads 0.5.
    Vec2 in = (event.position - touch_) / (radius * scale);
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;
    const float length = glm::length(in);
    if (!(length > deadZone))
        in = {0, 0};
    else if (length > 1)
        in /= length;
    input_ = in;
    if (RectTransform* h = handle.get()) h->anchoredPosition = in * radius * handleRange;
}

void FloatingJoystick::OnPointerUp(PointerEventData&) { Release(); }

// Without this, a press held while the joystick is disabled would keep its last axes.
void FloatingJoystick::OnDisable() { Release(); }

void FloatingJoystick::Release() {
    input_ = {0, 0};
    pointerHeld_ = false;
    if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
    if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
}

}  // namespace engine
