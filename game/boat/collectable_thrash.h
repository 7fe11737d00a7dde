#pragma once
// A floating plastic item: counts itself into the level's total when it starts, and can be
// swept away at the end of a level.

#include "engine/core/behaviour.h"

namespace game {

class CollectableThrash : public engine::Behaviour {
public:
    /// Adds 1 to the level's total trash.
    void Start();
    /// Hides the item and adds 1 to the level's cleared trash.
    void Clear();
};

}  // namespace game
