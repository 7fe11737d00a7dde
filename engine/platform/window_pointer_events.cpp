/*
 * Turns the left mouse button and touch fingers into one kind of pointer event, positioned in
 * drawable pixels with y upwards. The mouse is pointer 0; fingers get their ids from the table in
 * the window state, which lasts from one event to the next.
 */
#include "engine/platform/window_state.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// SDL gives window coordinates, origin top-left; events carry drawable pixels, y up.
glm::vec2 FromWindow(const WindowState& s, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(s.window, &ww, &wh);
    const glm::ivec2 d = s.Drawable();
    // The ratio is above 1 on high-density screens. With an 800 x 600 window and a 1600 x 1200
    // drawable, a click at (100, 50) becomes (200, 1200 - 100) = (200, 1100). The max keeps a
    // zero-sized window from dividing by zero.
    const float sx = static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(d.y) - static_cast<float>(y) * sy};
}

// Touch positions are 0..1 of the window, origin top-left.
glm::vec2 FromTouch(const WindowState& s, float x, float y) {
    const glm::ivec2 d = s.Drawable();
    return {x * static_cast<float>(d.x), (1.0f - y) * static_cast<float>(d.y)};
}

InputEvent Pointer(InputEventType type, int id, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = position;
    return e;
}

}  // namespace

// Touch and mouse each arrive once: the copies SDL makes of one as the other are dropped here
// as well as switched off by hint when the window opens.
void MousePointerEvent(const SDL_Event& ev, const WindowState& s, Events& out) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL made from a touch; the touch itself is
            // reported by TouchPointerEvent.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            out.push_back(Pointer(ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown
                                                                 : InputEventType::PointerUp,
                                  0, FromWindow(s, ev.button.x, ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // For motion, state is a mask of the buttons held, so moving the mouse without the
            // left button adds nothing.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) return;
            out.push_back(Pointer(InputEventType::PointerMove, 0,
                                  FromWindow(s, ev.motion.x, ev.motion.y)));
            break;
        default:
            break;
    }
}

void TouchPointerEvent(const SDL_Event& ev, WindowState& s, Events& out) {
    if (ev.type != SDL_FINGERDOWN && ev.type != SDL_FINGERMOTION && ev.type != SDL_FINGERUP) return;
    if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    const std::int64_t finger = ev.tfinger.fingerId;
    // A finger takes an id when it goes down, is looked up while it moves and gives the id back
    // when it lifts. The id that Release returns goes into the PointerUp event, so the receiver
    // can match it to the earlier PointerDown.
    const int id = ev.type == SDL_FINGERDOWN ? s.fingers.Acquire(finger)
                   : ev.type == SDL_FINGERUP ? s.fingers.Release(finger)
                                             : s.fingers.Find(finger);
    // A negative id means there is no pointer for this finger, and the event is dropped.
    if (id < 0) return;
    const InputEventType type = ev.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                : ev.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                          : InputEventType::PointerMove;
    out.push_back(Pointer(type, id, FromTouch(s, ev.tfinger.x, ev.tfinger.y)));
}

}  // namespace engine
