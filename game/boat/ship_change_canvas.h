#pragma once
// The ship-changer canvas: shows the panel of buttons that fits the level's ship amount, with
// the buttons of the ship types the level offers in its slots, and a pointing hand on the
// second level.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <map>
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
    /// The player has changed ship: the hand's "TAP!" has done its job and goes.
    static void ShipChanged();
    /// Shows the panel for the level's ship amount; never hides one. In it, only the buttons
    /// of the ship types the level offers show, in the first slots of the panel's authored
    /// order, so one panel serves every pair (or trio) of ship types.
    void OnEnable();

private:
    void Arrange(engine::Object& panel);

    // Each panel's authored button positions, read before the first arrangement moves them.
    std::map<const engine::Object*, std::vector<engine::Vec2>> slots;
};

}  // namespace game
