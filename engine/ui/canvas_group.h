#pragma once
// Fades and locks a whole subtree of widgets: alpha multiplies every colour drawn below it,
// interactable gates buttons and input fields, blocksRaycasts lets input through when off.
// Groups nest by multiplying (alpha) and and-ing (the flags).

#include "engine/core/behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;             ///< 0..1, multiplies the alpha of every widget below.
    bool interactable = true;    ///< False turns buttons and input fields below inert.
    bool blocksRaycasts = true;  ///< False: widgets below do not catch pointer input.

    /// Whether every enabled group on `object` and above allows interaction.
    static bool AllowsInteraction(const Object& object);
};

}  // namespace engine
