#pragma once
// What the window hands the game each frame, as plain events by kind: pointers (mouse and
// touch), keys, typed text, the window's own life (quit, resize, focus) and a game
// controller's stick. Mouse is pointer 0; touch fingers are pointers 1, 2, ... in the order
// they go down, each id reused once its finger is up.

#include <glm/glm.hpp>

#include <string>

namespace engine {

enum class InputEventType {
    PointerDown,  ///< Left mouse button or a finger went down.
    PointerMove,  ///< A held pointer moved (mouse moves with no button held are not sent).
    PointerUp,
    KeyDown,  ///< Key repeats are not sent.
    KeyUp,
    Text,    ///< Typed text (UTF-8) in `key`, for input fields.
    Quit,    ///< The window was closed or the program asked to quit.
    Resize,  ///< The drawable size changed; new size in `size`.
    Focus,   ///< Focus gained (`focused` true) or lost / minimised (false).
    Stick,   ///< A game controller's left stick moved; axes -1..1 (y up) in `position`.
};

/// One input event. Transient: Window::Poll returns a fresh list each call.
struct InputEvent {
    InputEventType type = InputEventType::Quit;
    int pointerId = 0;         ///< 0 = mouse, 1.. = fingers.
    glm::vec2 position{0, 0};  ///< Drawable pixels, origin bottom-left, y up.
    int keyCode = 0;           ///< SDL key code (ASCII for printable keys).
    std::string key;           ///< Lower-case key name ("a", "space", "escape", "left",
                               ///< "f1", "return") or the typed text for Text.
    glm::ivec2 size{0, 0};     ///< Resize: drawable width and height in pixels.
    bool focused = true;       ///< Focus: whether the window has focus now.
};

/// Radial dead zone for a controller stick: raw axes (-1..1) inside `deadZone` read 0, the
/// rest is rescaled so that the edge of the dead zone is 0 and full deflection stays 1.
glm::vec2 StickWithDeadZone(glm::vec2 raw, float deadZone);

}  // namespace engine
