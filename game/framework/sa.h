#pragma once
// The game hub: settings, the save record, whether a level is played, starting and ending a
// game, scene reloads behind a fade, and small utilities. Static, reached from everywhere;
// its one behaviour lives on the start-up object and hosts the hub's frame tasks.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/core/world_static.h"
#include "game/framework/save_data.h"
#include "game/framework/settings_data.h"
#include "game/services/haptic_types.h"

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
    /// Loaded asset or the built-in defaults.
    static engine::WorldStatic<SettingsData*> Settings;
    /// Empty until loaded.
    static engine::WorldStatic<std::unique_ptr<game::SaveData>> SaveData;
    static engine::WorldStatic<game::TextSettingsData*> TextSettingsData;
    static engine::WorldStatic<engine::CallbackList<>> onStart;
    static engine::WorldStatic<engine::CallbackList<bool>> onEnd;

    static bool IsGame() { return _isGame; }
    static void SetIsGame(bool value) { _isGame = value; }

    static void StartGame(bool openPanel);
    static void EndGame(bool win, float delay, bool forceEnd, bool openPanel);
    /// Fades to black, empties the start and end listeners, then loads the scene.
    static void ReloadScene(int sceneIndex);
    /// Loads a scene by build index at the end of the frame; the start-up object stays.
    static void LoadScene(int sceneIndex);
    /// The save record of the current world, made with its defaults on first use (it lives in
    /// SaveData until the world goes); every reader and writer of the record goes through here.
    static game::SaveData& Data();
    static void Save();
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
        /// The persistent data directory and "/save.data", fixed at first use in a world.
        static const std::string& savePath();
        static void Load();
        static void LoadSettings();
        static void LoadSettingsData();
        static void LoadTextSettings();
        static void Initialize();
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
};

}  // namespace game
