#pragma once
// The game hub: settings, the save record, whether a level is played, starting and ending a
// game, scene reloads behind a fade, and small utilities. Static, reached from everywhere;
// its one behaviour lives on the start-up object and hosts the hub's frame tasks. The record
// is read by anyone and changed only through the hub's named operations below.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/core/world_static.h"
#include "game/framework/hub_state.h"
#include "game/framework/save_data.h"
#include "game/framework/settings_data.h"
#include "game/services/haptic_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

class Initialize;
class TextSettingsData;

class SA : public engine::Behaviour {
public:
    using HapticTypes = game::HapticTypes;

    // Static state of the current world; the start-up object's world lives for the whole run.
    /// Host of the hub's frame tasks.
    static engine::WorldStatic<engine::Ref<SA>> instance;
    /// The start-up behaviour.
    static engine::WorldStatic<engine::Ref<Initialize>> Init;
    /// The start and end lists. The rules listen in band 0; the panels listen in kPanelBand,
    /// which runs after every rule and, at the end, after the hub has recorded the result
    /// (a win's raised level saved), so what they show is what was kept.
    static engine::WorldStatic<engine::CallbackList<>> onStart;
    static engine::WorldStatic<engine::CallbackList<bool>> onEnd;
    static constexpr int kPanelBand = 1;
    /// A press that may start the game (the stick's first touch); the panel manager answers
    /// (only from the menu). Not emptied on a scene change: each listener removes itself.
    static engine::WorldStatic<engine::CallbackList<>> onStartAsked;
    /// What the start or end being announced asks of the panels: whether to switch them, and
    /// after how many seconds of real time the end panel shows.
    struct PanelRequest {
        bool open = false;
        float delay = 0;
    };
    static const PanelRequest& panelRequest();

    static bool IsGame() { return _isGame; }
    static void SetIsGame(bool value) { _isGame = value; }

    static void StartGame(bool openPanel);
    static void EndGame(bool win, float delay, bool forceEnd, bool openPanel);
    /// Fades to black, empties the start and end listeners, then loads the scene.
    static void ReloadScene(int sceneIndex);
    /// Before a scene change: empties the start and end listeners.
    static void NextScene();
    /// Loads a scene by build index at the end of the frame; the start-up object stays.
    static void LoadScene(int sceneIndex);
    /// The hub's state in the current world (settings, text styles, record), made with the
    /// default record on first use; it lives until the world goes.
    static const HubState& State();
    /// The player's record in the current world (the state's), for reading.
    static const game::SaveData& Data() { return State().record; }
    /// Writes the record to the save file, unless the settings turn saving off.
    static void Save();

    // The record's writers. Nothing else changes the record; sums saturate at the 32-bit ends.
    static void AddCoins(std::int32_t amount);
    static void SpendCoins(std::int32_t price);
    /// Sets the level in play (the developer panel's level field).
    static void SetLevel(std::int32_t level);
    static void CountLevelStart();
    /// Raises one of the capacity or range fields by `step`; any other field is refused with
    /// an error and left alone.
    static void RaiseUpgrade(std::int32_t game::SaveData::*field, std::int32_t step);
    /// The flags of the level in progress, one per trash entry.
    static void SetTrashFlags(BoolList flags);
    static void SetTrashFlag(int index, bool present);
    /// Replaces the whole record with the defaults (the developer panel's reset).
    static void ResetRecord();
    static int GetLevel();
    /// Waits `time` seconds of real time, then calls `action` (if any). Start it on a host.
    static engine::Task Timer(float time, std::function<void()> action);
    static void PlayHaptic(HapticTypes haptic);
    static engine::Color HSVToRGB(float h, float s, float v, float alpha);
    static engine::Color HSVToRGB360(float h, float s, float v, float alpha);
    static std::string GetHierachyPath(const engine::Transform& t);

    /// Creation step: stores itself in `instance`.
    void Awake();

    /// Start-up internals.
    struct Hide {
        /// The state to change: the start-up's loading, and test fixtures.
        static HubState& State();
        /// The persistent data directory and "/save.data", fixed at first use in a world.
        static const std::string& savePath();
        static void Load();
        static void LoadSettings();
        static void LoadSettingsData();
        static void LoadTextSettings();
        static void Initialize();
        /// Makes the pause panel on the start-up object from the "UI/PausePanel" template;
        /// logs a warning and does nothing when the template is missing.
        static void AttachPausePanel(engine::Object& startup);
        static void SetFrameRate();
        static void CheckPrivacyPolicy();
        static void ShowPrivacyPolicy();
        // These write nothing, in every build.
        static void Log(const std::string&) {}
        static void LogWarning(const std::string&) {}
        static void LogError(const std::string&) {}
        static void EventLog(const std::string&) {}
        static void EventLogWarning(const std::string&) {}
        static void EventLogError(const std::string&) {}
        /// Forgets the computed save path (a new data directory takes effect).
        static void ResetSavePath();
    };

private:
    static engine::WorldStatic<bool> _isGame;
    static engine::WorldStatic<HubState> state_;
    static engine::WorldStatic<PanelRequest> _panelRequest;
};

}  // namespace game
