/*
 * Translates SDL's quit and window events into Quit, Focus and Resize events, reading the window
 * state only for the new drawable size.
 */
#include "engine/platform/window_state.h"

namespace engine {
namespace {

InputEvent Only(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

InputEvent Focus(bool focused) {
    InputEvent e;
    e.type = InputEventType::Focus;
    e.focused = focused;
    return e;
}

}  // namespace

void WindowLifecycleEvent(const SDL_Event& ev, const WindowState& s, Events& out) {
    if (ev.type == SDL_QUIT) {
        out.push_back(Only(InputEventType::Quit));
        return;
    }
    if (ev.type != SDL_WINDOWEVENT) return;
    switch (ev.window.event) {
        // SDL also sends SDL_QUIT when the last window closes, so one close can yield two Quit
        // events.
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(Only(InputEventType::Quit));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        // Minimising can also take the focus away, so receivers may see the same Focus value twice
        // running.
        case SDL_WINDOWEVENT_MINIMIZED:
            out.push_back(Focus(false));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            out.push_back(Focus(true));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            InputEvent e;
            e.type = InputEventType::Resize;
            // The event's own size is in window coordinates, so the pixel size is asked for
            // instead.
            e.size = s.Drawable();
            out.push_back(e);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
