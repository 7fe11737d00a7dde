/*
 * Turns key presses and releases into events that carry both SDL's key code and a lower-case key
 * name.
 */
#include "engine/platform/window_state.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

std::string KeyName(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

void KeyEvent(const SDL_Event& ev, Events& out) {
    if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return;
    // SDL marks the key-downs it sends while a key is held as repeats.
    if (ev.key.repeat) return;
    InputEvent e;
    e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.keyCode = static_cast<int>(ev.key.keysym.sym);
    e.key = KeyName(ev.key.keysym.sym);
    // SDL returns an empty name for a key it cannot name; such a key adds no event.
    if (!e.key.empty()) out.push_back(e);
}

}  // namespace engine
