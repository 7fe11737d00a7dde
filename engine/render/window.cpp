/*
 * Opens an SDL window with a current OpenGL context, turns SDL's event queue into InputEvents and
 * shows finished frames. Impl holds the SDL handles, with flags for the subsystems this window
 * started, and Close releases them in order, also when Open fails after video is running. Poll
 * shapes the input: mouse, touch and stick values come out with y up, and the finger ids and last
 * stick value kept in Impl carry over from one call to the next.
 */
#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/pointer_ids.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;  // SDL video was started by this window, so Close stops it.
    bool ownsController = false;
    SDL_GameController* controller = nullptr;  // the first one attached
    glm::vec2 stick{0, 0};
    PointerIds fingers;

    // Gives 0 x 0 while no window exists, so callers need no check of their own.
    glm::ivec2 Drawable() const {
        int w = 0, h = 0;
        if (window) SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    // SDL gives window coordinates, origin top-left; events carry drawable pixels, y up.
    glm::vec2 FromWindow(int x, int y) const {
        // The ratio of drawable to window size covers high DPI. With a 450 x 800 window and a 900
        // x 1600 drawable, both scales are 2, so a click at (100, 200) becomes (200, 1600 - 400) =
        // (200, 1200). The sizes are floored at 1 to keep the division defined.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        glm::ivec2 d = Drawable();
        float sx = static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1));
        return {static_cast<float>(x) * sx, static_cast<float>(d.y) - static_cast<float>(y) * sy};
    }

    // Touch positions are 0..1 of the window, origin top-left.
    glm::vec2 FromTouch(float x, float y) const {
        glm::ivec2 d = Drawable();
        return {x * static_cast<float>(d.x), (1.0f - y) * static_cast<float>(d.y)};
    }
};

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which the bytes
// of a non-ASCII key name can be where char is signed.
std::string KeyName(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

InputEvent Event(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

InputEvent PointerEvent(InputEventType type, int id, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = position;
    return e;
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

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
    // Opening again replaces the old window, so handles and ownership flags start from a clean
    // state.
    if (IsOpen()) Close();
    Impl& s = *impl_;
    // Video that is already running belongs to someone else, so ownsVideo stays false and Close
    // leaves it up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("window: SDL video init failed: ") + SDL_GetError());
            return false;
        }
        s.ownsVideo = true;
    }
    // Touch and mouse each arrive once; the synthesized copies are filtered in Poll as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both calls below.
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
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A width of 0 or less becomes 1.
    int w = std::clamp(desc.width, 1, 16384), h = std::clamp(desc.height, 1, 16384);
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
    SDL_GL_MakeCurrent(s.window, s.context);
    // The version and string queries need a current context, so they come after
    // SDL_GL_MakeCurrent. Versions compare as two digits, 33 meaning 3.3; desktop needs 33, ES
    // needs 30.
    int version = GlVersion();
    bool enough = GlIsDesktop() ? version >= 33 : version >= 30;
    if (!enough) {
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

// The context goes before the window it was made for, and the controller is closed before its
// subsystem quits. Nulling the handles and clearing the flags makes a second call do nothing, and
// lets Open call this with only some of them set. Resetting fingers and stick keeps held input
// from leaking into the next window.
void Window::Close() {
    Impl& s = *impl_;
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.controller) SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    s.stick = {0, 0};
    if (s.ownsController) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.ownsController = false;
    s.context = nullptr;
    s.window = nullptr;
    s.fingers = PointerIds{};
    if (s.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.ownsVideo = false;
}

bool Window::IsOpen() const { return impl_->window != nullptr; }

void Window::SetVsync(int interval) {
    if (!IsOpen()) return;
#if defined(__EMSCRIPTEN__)
    // The browser's animation frame paces every frame; SDL would switch it to a timer.
    (void)interval;
#else
    interval = std::clamp(interval, -1, 1);
    // Only a refused adaptive request is retried, as plain vsync; a failure for 0 or 1 leaves the
    // interval as it was.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval == -1) SDL_GL_SetSwapInterval(1);
#endif
}

glm::ivec2 Window::DrawableSize() const { return impl_->Drawable(); }

// Drains SDL's queue in order and translates the events the engine uses; the rest are dropped.
// With no window it returns an empty list and leaves the queue untouched.
std::vector<InputEvent> Window::Poll() {
    std::vector<InputEvent> events;
    Impl& s = *impl_;
    if (!IsOpen()) return events;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                events.push_back(Event(InputEventType::Quit));
                break;
            case SDL_WINDOWEVENT:
                // Closing the last window makes SDL send SDL_QUIT as well, so one close can put
                // two Quit events in the list.
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
                    events.push_back(Event(InputEventType::Quit));
                // Minimising counts as losing focus and restoring as gaining it, so a listener may
                // get the same focus state twice in a row.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                    InputEvent e;
                    e.type = InputEventType::Focus;
                    e.focused = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                ev.window.event == SDL_WINDOWEVENT_RESTORED;
                    events.push_back(e);
                }
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    InputEvent e;
                    e.type = InputEventType::Resize;
                    // The size is asked from the drawable because the event's own numbers are in
                    // window units, which differ on high DPI.
                    e.size = s.Drawable();
                    events.push_back(e);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL_TOUCH_MOUSEID marks mouse events SDL made from touches; letting them through
                // would report a finger a second time as pointer 0.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                events.push_back(PointerEvent(ev.type == SDL_MOUSEBUTTONDOWN
                                                  ? InputEventType::PointerDown
                                                  : InputEventType::PointerUp,
                                              0, s.FromWindow(ev.button.x, ev.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) {
                    break;
                }
                events.push_back(PointerEvent(InputEventType::PointerMove, 0,
                                              s.FromWindow(ev.motion.x, ev.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The reverse case: touches SDL made from the mouse, which already arrives as
                // pointer 0.
                if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                std::int64_t finger = ev.tfinger.fingerId;
                // A finger going down takes an id, motion looks it up and lifting gives it back,
                // with Release still returning the id so that PointerUp can carry it. A negative
                // id means there is no pointer to report, and the event is dropped.
                int id = ev.type == SDL_FINGERDOWN ? s.fingers.Acquire(finger)
                         : ev.type == SDL_FINGERUP ? s.fingers.Release(finger)
                                                   : s.fingers.Find(finger);
                if (id < 0) break;
                InputEventType type = ev.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                      : ev.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                                : InputEventType::PointerMove;
                events.push_back(PointerEvent(type, id, s.FromTouch(ev.tfinger.x, ev.tfinger.y)));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ev.key.repeat) break;
                InputEvent e;
                e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                e.keyCode = static_cast<int>(ev.key.keysym.sym);
                e.key = KeyName(ev.key.keysym.sym);
                // A key SDL has no name for is not reported, neither down nor up.
                if (!e.key.empty()) events.push_back(e);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Only one controller is used at a time; others attached meanwhile are ignored.
                // Here cdevice.which is a device index, while in the removal event it is an
                // instance id, hence the different lookup there.
                if (!s.controller) {
                    s.controller = SDL_GameControllerOpen(ev.cdevice.which);
                    if (s.controller)
                        Log::Info(std::string("window: game controller ") +
                                  SDL_GameControllerName(s.controller));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (s.controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.controller)) ==
                        ev.cdevice.which) {
                    SDL_GameControllerClose(s.controller);
                    s.controller = nullptr;
                    s.stick = {0, 0};
                    // The default position of (0, 0) tells listeners that the stick is centred, so
                    // steering does not stay held after the controller is unplugged.
                    InputEvent e;
                    e.type = InputEventType::Stick;
                    events.push_back(e);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
                    ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                    break;
                SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.caxis.which);
                if (!pad || pad != s.controller) break;
                // Both axes are read from the controller's current state, whichever one moved,
                // because the dead zone needs the whole vector. Full negative deflection is
                // -32768, slightly past -1 after the division; StickWithDeadZone clamps it.
                auto axis = [pad](SDL_GameControllerAxis a) {
                    return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
                };
                // SDL's y grows downwards; the stick's grows upwards like the joystick's.
                const glm::vec2 raw{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
                const glm::vec2 stick = StickWithDeadZone(raw, 0.2f);
                // Jitter inside the dead zone maps to (0, 0) each time, so a resting stick sends
                // no events.
                if (stick == s.stick) break;
                s.stick = stick;
                InputEvent e;
                e.type = InputEventType::Stick;
                e.position = stick;
                events.push_back(e);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.type = InputEventType::Text;
                e.key = ev.text.text;
                events.push_back(e);
                break;
            }
            default:
                break;
        }
    }
    return events;
}

void Window::Swap() {
    if (IsOpen()) SDL_GL_SwapWindow(impl_->window);
}

// The direction is kept and only the length rescaled. With a dead zone of 0.2, raw (0.6, 0) gives
// (0.6 - 0.2) / 0.8 = 0.5, so (0.5, 0). A full diagonal (1, 1) has length 1.41, so its scaled
// length is capped at 1 and it gives about (0.71, 0.71).
glm::vec2 StickWithDeadZone(glm::vec2 raw, float deadZone) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {0, 0};
    raw = glm::clamp(raw, glm::vec2(-1), glm::vec2(1));
    const float length = glm::length(raw);
    // The cap of 0.99 keeps 1 - deadZone above zero. The early return below also catches a length
    // of 0 before it is divided by.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    if (length <= deadZone) return {0, 0};
    const float scaled = std::min(1.0f, (length - deadZone) / (1 - deadZone));
    return raw / length * scaled;
}

bool HasDisplay() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return true;
#else
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#endif
}

}  // namespace engine
