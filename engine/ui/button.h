#pragma once
// A button: a click (press and release over it) runs onClick while it is interactable.
// It needs a graphic that catches input on its object or below it.

#include "engine/core/behaviour.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;  ///< False: clicks do nothing (input is still caught).
    EventList<> onClick;       ///< Authored calls, then code listeners.

    /// interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
