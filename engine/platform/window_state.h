#pragma once
// Private to the window's files: the SDL state behind Window and the translators that turn
// one SDL event of each kind into InputEvents. Only the window's files include SDL.

#include "engine/platform/input_event.h"
#include "engine/platform/pointer_ids.h"

#include <SDL.h>

#include <vector>

namespace engine {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;  // SDL video was started by this window, so Close stops it.
    bool ownsController = false;
    SDL_GameController* controller = nullptr;  // the first one attached
    glm::vec2 stick{0, 0};
    PointerIds fingers;

    /// Size of the GL drawable in pixels; 0 x 0 without a window.
    glm::ivec2 Drawable() const;
};

/// Each translator appends what one SDL event of its kind means, possibly nothing.
using Events = std::vector<InputEvent>;

/// Quit, window closed, focus gained or lost (minimised counts as lost), drawable resized.
void WindowLifecycleEvent(const SDL_Event& ev, const WindowState& s, Events& out);
/// Left mouse button and the mouse moving while it is held: pointer 0.
void MousePointerEvent(const SDL_Event& ev, const WindowState& s, Events& out);
/// Fingers down, moving and up: pointers 1, 2, ...
void TouchPointerEvent(const SDL_Event& ev, WindowState& s, Events& out);
/// Keys down and up, without repeats.
void KeyEvent(const SDL_Event& ev, Events& out);
/// Typed text for input fields.
void TextEvent(const SDL_Event& ev, Events& out);
/// A game controller attached, detached, or its left stick moved.
void ControllerEvent(const SDL_Event& ev, WindowState& s, Events& out);

}  // namespace engine
