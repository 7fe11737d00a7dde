#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 on Android,
// WebGL 2 on a browser canvas), and the pump that turns its SDL events into InputEvents.
// The browser page's own life (hidden, shown, context lost) is in page_events.h.

#include "engine/platform/input_event.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowState;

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
    /// Takes every pending event, in the order they happened.
    std::vector<InputEvent> Poll();
    /// Shows the finished frame.
    void Swap();

private:
    std::unique_ptr<WindowState> state_;
};

/// True when a display can be opened (DISPLAY or WAYLAND_DISPLAY is set), so window tests can
/// skip cleanly on a bare machine.
bool HasDisplay();

}  // namespace engine
