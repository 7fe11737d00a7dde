#pragma once
// Holder of the first two levels' hint objects. The steps that show and hide them live where
// the player's action happens (progress display, ship loadout, sell point, upgrade zone,
// ship changer); every step tests the previous hint's activity in the hierarchy. It also
// keeps the off-screen indicators of the scene on only from the sell hint to the upgrade.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <vector>

namespace engine {
class Object;
class OffScreenIndicator;
}  // namespace engine

namespace game {

class Tutorial : public engine::Behaviour {
public:
    /// The instance of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<Tutorial>> scr;

    engine::Ref<engine::Object> collectTutorial;  ///< Hint: collect plastic.
    engine::Ref<engine::Object> sellTutorial;     ///< Hint: sell the plastic at the sell point.
    engine::Ref<engine::Object> shipTutorial;     ///< Hint: change the ship type.
    engine::Ref<engine::Object> canalTutorial;    ///< Shown with the tutorial camera, level 1.
    engine::Ref<engine::Object> upgradeTutorial;  ///< Hint: buy an upgrade.
    engine::Ref<engine::Object> sellArrow;        ///< Arrow to the sell point, sell to upgrade.

    void Awake();
    /// Finds the off-screen indicators of the loaded scenes.
    void Start();
    /// Indicators place arrows only while sellTutorial or upgradeTutorial is showing; runs
    /// before they refresh, after every frame update.
    void LateUpdate();

    /// True when `hint` is present and active in the hierarchy (a step may fire).
    static bool IsShowing(const engine::Ref<engine::Object>& hint);
    /// Shows or hides `hint` if it is present.
    static void Show(const engine::Ref<engine::Object>& hint, bool on);

private:
    std::vector<engine::Ref<engine::OffScreenIndicator>> indicators;
};

}  // namespace game
