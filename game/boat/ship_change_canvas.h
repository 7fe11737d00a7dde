#pragma once
// The ship-changer canvas: shows the panel of buttons that fits the level's ship amount, and
// a pointing hand on the second level.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

#include <vector>

namespace game {

class ShipChangeCanvas : public engine::Behaviour {
public:
    /// Button panels for levels with two, three and four ship types; authored.
    std::vector<engine::Ref<engine::Object>> panels;
    /// Pointing-hand hint; authored.
    engine::Ref<engine::Object> tutorialHand;

    /// Shows tutorialHand when the saved level is 1.
    void Start();
    /// Shows the panel for the level's ship amount; never hides one.
    void OnEnable();
};

}  // namespace game
