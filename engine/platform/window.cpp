/*
 * Opens an SDL window with a GL context, turns SDL's event queue into InputEvents and presents
 * frames. Everything that lasts between calls sits in one WindowState, and a non-null window
 * pointer there is what counts as open. Open acquires in steps: video, window, context, version
 * check, then controllers. A failure after the video step goes through Close, which copes with a
 * half-built state and so also serves the destructor and reopening. Poll hands each event to a
 * translator that appends to a shared list.
 */
#include "engine/platform/window.h"

#include "engine/core/log.h"
#include "engine/platform/window_state.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

// The context's version is checked the moment it exists, before any renderer is made.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {
namespace {

// 33 for OpenGL 3.3, 30 for OpenGL ES 3.0 and WebGL 2.
int ContextVersion() {
#if defined(__EMSCRIPTEN__)
    return 30;
#else
    return epoxy_gl_version();
#endif
}

bool ContextIsDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

void AskForContext() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn off-screen and blitted, so the window needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

glm::ivec2 WindowState::Drawable() const {
    int w = 0, h = 0;
    // With no window the size stays 0 x 0, so callers that divide by it must check first.
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

Window::Window() : state_(std::make_unique<WindowState>()) {}

// Defined here because the unique_ptr can only delete WindowState where its full type is known.
Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height, bool resizable) {
    WindowDesc desc;
    desc.title = title;
    desc.width = width;
    desc.height = height;
    desc.resizable = resizable;
    return Open(desc);
}

bool Window::Open(const WindowDesc& desc) {
    // Closing first also clears the ownership flags, so the checks below start from a fresh state.
    if (IsOpen()) Close();
    WindowState& s = *state_;
    // Video that is already running belongs to someone else: ownsVideo stays false and Close
    // leaves it up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("window: SDL video init failed: ") + SDL_GetError());
            return false;
        }
        s.ownsVideo = true;
    }
    // Touch and mouse each arrive once; the pointer translators drop SDL's copies as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    AskForContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A width of 0 becomes 1 and 20000 becomes 16384.
    const int w = std::clamp(desc.width, 1, 16384), h = std::clamp(desc.height, 1, 16384);
    s.window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                w, h, flags);
    if (!s.window) {
        Log::Error(std::string("window: cannot create window: ") + SDL_GetError());
        Close();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log::Error(std::string("window: cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        Close();
        return false;
    }
    // The version check and the glGetString calls below query the current context, so this must
    // come first.
    SDL_GL_MakeCurrent(s.window, s.context);
    const int version = ContextVersion();
    // Versions are ten times the major number plus the minor: desktop 3.2 gives 32 and is refused,
    // while ES 3.0 gives 30 and passes.
    if (version < (ContextIsDesktop() ? 33 : 30)) {
        Log::Error("window: OpenGL version " + std::to_string(version) + " is too old");
        Close();
        return false;
    }
    // Steering by game controller is optional: without the subsystem the window still works.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            s.ownsController = true;
        else
            Log::Info(std::string("window: no game controller support: ") + SDL_GetError());
    }
    Log::Info(std::string("window: OpenGL ") +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    WindowState& s = *state_;
    // Release runs in reverse of need: the context before its window, the controller before its
    // subsystem, video last. Handles are nulled and flags cleared afterwards, so a second call
    // finds nothing to release.
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.controller) SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    s.stick = {0, 0};
    if (s.ownsController) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.ownsController = false;
    s.context = nullptr;
    s.window = nullptr;
    // Fingers still down get no release event here; a fresh table keeps them from holding ids in
    // the next window.
    s.fingers = PointerIds{};
    if (s.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.ownsVideo = false;
}

bool Window::IsOpen() const { return state_->window != nullptr; }

void Window::SetVsync(int interval) {
    if (!IsOpen()) return;
#if defined(__EMSCRIPTEN__)
    // The browser's animation frame paces every frame; SDL would switch it to a timer.
    (void)interval;
#else
    interval = std::clamp(interval, -1, 1);
    // Only adaptive sync has a fallback: if the driver refuses -1, plain vsync is tried. A refused
    // 0 or 1 leaves the interval as it was.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval == -1) SDL_GL_SetSwapInterval(1);
#endif
}

glm::ivec2 Window::DrawableSize() const { return state_->Drawable(); }

// Each SDL event goes to the translator of its kind, so the list keeps SDL's order.
std::vector<InputEvent> Window::Poll() {
    Events events;
    // While closed, SDL's queue is not drained.
    if (!IsOpen()) return events;
    WindowState& s = *state_;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_WINDOWEVENT: WindowLifecycleEvent(ev, s, events); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: MousePointerEvent(ev, s, events); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: TouchPointerEvent(ev, s, events); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: KeyEvent(ev, events); break;
            case SDL_TEXTINPUT: TextEvent(ev, events); break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION: ControllerEvent(ev, s, events); break;
            // Other event kinds are taken off the queue and dropped.
            default: break;
        }
    }
    return events;
}

void Window::Swap() {
    if (IsOpen()) SDL_GL_SwapWindow(state_->window);
}

bool HasDisplay() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return true;
#else
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#endif
}

}  // namespace engine
