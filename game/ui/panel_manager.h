#pragma once
// Switches the level scene's panels: gathers them when the scene starts, shows the menu, and
// swaps panels as the game goes from the menu to play and on to the win or lose screen. Its
// public operations are what the panels' buttons are bound to.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "game/ui/panel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class PanelManager : public engine::Behaviour {
public:
    /// The panel manager of the current scene; set at creation, replaced by the next one.
    static engine::WorldStatic<engine::Ref<PanelManager>> manager;

    /// Every panel root below the top-most root, inactive ones included, in hierarchy order.
    /// Empty until the start step gathers them.
    std::vector<engine::Ref<PanelTypeHolder>> allPanels;

    /// Becomes the current manager and listens to the hub's start, end and start presses.
    void Awake();
    /// Gathers the panels and shows the menu.
    void Start();
    void OnDestroy();

    /// Deactivates every panel, duplicates included.
    void DisableAll();
    /// Sets the first panel of `type` active or not; warns "SA: Panel not found: <type>" if
    /// there is none.
    void Activate(PanelType type, bool activate);
    void MenuPanel();
    void GamePanel();
    void WinPanel();
    void LosePanel();
    void SettingsPanel();
    void DevPanel();
    /// Starts the game through the hub, switching to the game panel; only while the menu
    /// panel shows (or when the scene has none).
    void StartGame();
    /// The menu panel is showing, or the scene has no menu panel.
    bool InMenu() const;
    /// Ends play and reloads the level scene.
    void NextScene();
    /// As NextScene; while ads are active, only registers the reload to run after the
    /// interstitial. The text is not used.
    void ReloadScene(const std::string& unused);

private:
    /// The hub's start and end, for the panel manager current then.
    void OnGameStart();
    void OnGameEnd(bool win);
    uint64_t startListener_ = 0, endListener_ = 0, askListener_ = 0;  // ids in the hub's lists
    void InitGameScenePanels();
    void GetAllPanels();
    /// The after-interstitial reload; the flag is not used.
    void ReloadScene(bool unused);
};

}  // namespace game
