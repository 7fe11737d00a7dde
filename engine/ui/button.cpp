/*
 * A click is tested against the enabled state, the button's own flag and the groups above at the
 * moment it arrives.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_list_codec.h"

namespace engine {

CS_TYPE(Button) {
    CS_FIELD(interactable);
    CS_FIELD(onClick);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
