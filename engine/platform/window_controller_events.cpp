/*
 * Keeps at most one game controller open in the window's state and turns its left stick into Stick
 * events. Axis motion counts only when it comes from that controller. The last stick value
 * reported stays in the state, so a reading that is unchanged after the dead zone adds no event.
 */
#include "engine/core/log.h"
#include "engine/platform/window_state.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

void Attached(const SDL_ControllerDeviceEvent& device, WindowState& s) {
    if (s.controller) return;
    s.controller = SDL_GameControllerOpen(device.which);
    if (s.controller)
        Log::Info(std::string("window: game controller ") + SDL_GameControllerName(s.controller));
}

// The stick of a controller that goes away reads centred.
void Detached(const SDL_ControllerDeviceEvent& device, WindowState& s, Events& out) {
    // For a removal, which is an instance id, while for an arrival it is a device index. The open
    // controller's joystick is therefore asked for its instance id before the two are compared.
    if (!s.controller ||
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.controller)) != device.which)
        return;
    SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    s.stick = {0, 0};
    InputEvent centred;
    centred.type = InputEventType::Stick;
    out.push_back(centred);
}

void StickMoved(const SDL_ControllerAxisEvent& motion, WindowState& s, Events& out) {
    if (motion.axis != SDL_CONTROLLER_AXIS_LEFTX && motion.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(motion.which);
    if (!pad || pad != s.controller) return;
    auto axis = [pad](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    };
    // SDL's y grows downwards; the stick's grows upwards like the joystick's.
    const glm::vec2 raw{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
    // Both axes are read afresh whichever one moved, because the dead zone works on the length of
    // the pair.
    const glm::vec2 stick = StickWithDeadZone(raw, 0.2f);
    if (stick == s.stick) return;
    s.stick = stick;
    InputEvent e;
    e.type = InputEventType::Stick;
    e.position = stick;
    out.push_back(e);
}

}  // namespace

void ControllerEvent(const SDL_Event& ev, WindowState& s, Events& out) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: Attached(ev.cdevice, s); break;
        case SDL_CONTROLLERDEVICEREMOVED: Detached(ev.cdevice, s, out); break;
        case SDL_CONTROLLERAXISMOTION: StickMoved(ev.caxis, s, out); break;
        default: break;
    }
}

glm::vec2 StickWithDeadZone(glm::vec2 raw, float deadZone) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {0, 0};
    raw = glm::clamp(raw, glm::vec2(-1), glm::vec2(1));
    const float length = glm::length(raw);
    // The 0.99 cap keeps 1 - deadZone above zero for the division below. A centred stick returns
    // at the next check, so length is not zero when it divides.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    if (length <= deadZone) return {0, 0};
    // Rescaling makes the output start from 0 at the zone's edge: with a zone of 0.2, a push of
    // 0.6 gives 0.4 / 0.8 = 0.5. A corner push has length 1.41 and is held to 1.
    const float scaled = std::min(1.0f, (length - deadZone) / (1 - deadZone));
    return raw / length * scaled;
}

}  // namespace engine
