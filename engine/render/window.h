#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 on Android,
// WebGL 2 on a browser canvas), and its input as plain events. Mouse is pointer 0; touch
// fingers are pointers 1, 2, ... in the order they go down, each id reused once its finger
// is up.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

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

/// One input event. Transient: Poll returns a fresh list each call.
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

/// How to open the window. The caller picks the size (the game uses portrait 450 x 800).
struct WindowDesc {
    std::string title = "CanalSweep";
    int width = 450;  ///< In screen units; the drawable may be larger on high DPI.
    int height = 800;
    bool resizable = true;
    bool hidden = false;  ///< Never shown; for tests and benchmarks under Xvfb.
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its GL context current. Logs and returns false on failure
    /// (no display, no GL 3.3). Sizes are clamped to 1..16384.
    bool Open(const WindowDesc& desc);
    bool Open(const std::string& title, int width, int height, bool resizable);
    /// Destroys the context and the window; safe to call twice.
    void Close();
    bool IsOpen() const;

    /// 0 = off, 1 = on, -1 = adaptive (falls back to on when unsupported).
    void SetVsync(int interval);
    /// Size of the GL drawable in pixels.
    glm::ivec2 DrawableSize() const;
    /// Takes every pending event.
    std::vector<InputEvent> Poll();
    /// Shows the finished frame.
    void Swap();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Radial dead zone for a controller stick: raw axes (-1..1) inside `deadZone` read 0, the
/// rest is rescaled so that the edge of the dead zone is 0 and full deflection stays 1.
glm::vec2 StickWithDeadZone(glm::vec2 raw, float deadZone);

/// True when a display can be opened (DISPLAY or WAYLAND_DISPLAY is set), so window tests can
/// skip cleanly on a bare machine.
bool HasDisplay();

}  // namespace engine
