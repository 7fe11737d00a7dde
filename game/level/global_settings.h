#pragma once
// The level's progress holder and heads-up display: every piece of trash adds its weight to
// totalTrash when it starts and to totalClearedTrash when cleared; the level is finished the
// moment cleared / total is exactly 1. Also shows the coins, holds interface objects other
// code switches, reveals the in-game interface at the game start and starts the tutorials.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"
#include "engine/core/world_static.h"

#include <cstdint>

namespace engine {
class Object;
class Image;
class Text;
}  // namespace engine

namespace game {

class GlobalSettings : public engine::Behaviour {
public:
    /// The instance of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<GlobalSettings>> scr;

    /// Summed weight of all trash of the level; starts at 0 with each level scene.
    float totalTrash = 0;
    /// Summed weight of the cleared trash.
    float totalClearedTrash = 0;
    /// The progress bar (fill amount cleared / total; 0 while nothing is counted).
    engine::Ref<engine::Image> levelBar;
    /// Set once when the level is finished; stays set until the scene reloads.
    bool isGameFinish = false;
    /// Full-load message, shown and hidden by the ship loadout.
    engine::Ref<engine::Object> fullText;
    /// Upgrade canvas of the magnet, oil and saw ships.
    engine::Ref<engine::Object> UpgradeCanvas;
    /// Upgrade canvas of the collector ship.
    engine::Ref<engine::Object> UpgradeCanvasPlastic;
    /// Button that opens the ship changer; hidden in levels offering one ship type.
    engine::Ref<engine::Object> shipChangerButton;
    /// The ship changer canvas.
    engine::Ref<engine::Object> shipChangerCanvas;
    /// Group holding the progress bar, hidden until the game starts.
    engine::Ref<engine::Object> levelBarParent;
    /// Coin display; code that changes the coins rewrites it (see SetMoneyText).
    engine::Ref<engine::Text> money;
    /// Coins paid for sales in this level scene, for the win panel; never wraps.
    int32_t coinsEarned = 0;

    void Awake();
    /// Writes the coin balance into `money`.
    void Start();
    /// Game-start reveal (once), progress bar, finish test, the B key's 10000 coins.
    void Update();

    /// The first level's tutorial: tutorial camera and canal hint for 2 s of game time, then
    /// after 0.25 s more the collect hint. Start it on this behaviour.
    engine::Task CanalCleanTutorial();

    /// a + b clamped to the 32-bit range: coin sums never wrap.
    static int32_t AddCoins(int32_t a, int32_t b);
    /// Writes `coins` into `money` as plain decimal digits (if the label is there).
    void SetMoneyText(int32_t coins);

private:
    void RevealOnGameStart();
    void CheckFinish();

    bool isOnce = true;  // the game-start reveal has not run yet
};

}  // namespace game
