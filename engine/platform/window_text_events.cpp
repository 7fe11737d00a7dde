/*
 * Passes each SDL text input event on as a Text event holding the typed string.
 */
#include "engine/platform/window_state.h"

namespace engine {

void TextEvent(const SDL_Event& ev, Events& out) {
    if (ev.type != SDL_TEXTINPUT) return;
    InputEvent e;
    e.type = InputEventType::Text;
    e.key = ev.text.text;
    out.push_back(e);
}

}  // namespace engine
