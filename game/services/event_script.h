#pragma once
// The game's one entry point for analytics: level starts, level ends and custom events go to
// the progression and app-event clients in a fixed order, with the level's play time in real
// seconds, and each report is dumped to the engine's log. One instance lives on the start-up
// object; the first one created owns the level timer.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "engine/platform/analytics_client.h"

#include <cstdint>
#include <string>

namespace game {

/// A level number written with at least four digits, zero-filled: 7 gives "0007", 12345
/// stays "12345", -7 gives "-0007".
std::string FormatLevelNumber(int32_t levelNumber);

class EventScript : public engine::Behaviour {
public:
    using Params = engine::AnalyticsParams;

    /// The first instance created; hosts the level timer. Never unregistered.
    static engine::WorldStatic<engine::Ref<EventScript>> eventScript;
    /// Whether reports are dumped to the log. True from the start.
    static engine::WorldStatic<bool> debug;

    /// Real seconds since the level timer was last reset; kept after it stops.
    float _levelTime = 0;

    /// Registers as `eventScript`, or disables itself if another instance is registered.
    void Awake();
    /// Counts the level timer in real time while it runs.
    void LateUpdate();

    /// App event "levelStart" with `params`, dump "level_start", timer restarted.
    static void LevelStart(const Params& params);
    /// Progression start `eventName`, dump, timer restarted.
    static void LevelStart(const std::string& eventName);
    /// Stops the timer, adds "time" (whole seconds), app event "levelFinish", dump
    /// "level_finish". `params` must hold "result" and not yet "time".
    static void LevelEnd(Params params);
    /// Progression complete "levelComplete_0007" or fail "levelFail_0007", dump.
    static void LevelEnd(int32_t levelNumber, bool won);
    /// Design event, then app event, with `params`; then the dump.
    static void CustomEvent(const std::string& eventName, const Params& params);
    /// Only the dump; nothing reaches the clients.
    static void CustomEvent(const std::string& eventName);

    /// After scene loading handed over to the loaded scene; no effect.
    static void LoadSceneFinished() {}
    /// Banner hooks; no effect.
    static void ShowBanner() {}
    static void HideBanner() {}

private:
    static void SendLevelStart(const Params& params);
    static void SendLevelStart(const std::string& eventName);
    static void SendLevelCompleted(const Params& params);
    static void SendLevelCompleted(const std::string& eventName);
    static void SendLevelFailed(const Params& params);
    static void SendLevelFailed(const std::string& eventName);
    static void SendCustomEvent(const std::string& eventName, const Params& params);
    static void DebugValues(const std::string& title, const Params* params);
    /// Starting resets the elapsed time; returns the elapsed seconds.
    float StartCountLevelTime(bool start);
    /// The registered instance's StartCountLevelTime; 0 without one.
    static float CountLevelTime(bool start);

    bool _startCountLevelTime = false;
};

}  // namespace game
