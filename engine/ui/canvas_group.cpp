/*
 * Walks from the object itself up to the root, where a single enabled group with interactable off
 * refuses; alpha and blocksRaycasts play no part.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

CS_TYPE(CanvasGroup) {
    CS_FIELD(alpha);
    CS_FIELD(interactable);
    CS_FIELD(blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    for (const Object* o = &object; o; o = o->parentObject()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
