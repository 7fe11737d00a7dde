/*
 * Static reporting calls build event names and parameters, pass them to the analytics clients and
 * then write the same data to the log. Calls that take a parameter set report levels as app
 * events, while calls that take a name or number report them as progression events. The level
 * timer is the only state kept per instance: the static calls reach it through the registered
 * instance, whose LateUpdate adds up the time.
 */
#include "game/services/event_script.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

using engine::ProgressionStatus;

// Whole seconds toward zero, saturated to the 32-bit range.
int32_t WholeSeconds(float seconds) {
    // Positive infinity saturates; NaN and negative infinity both give 0.
    if (!std::isfinite(seconds)) return seconds > 0 ? std::numeric_limits<int32_t>::max() : 0;
    // Done in double because float cannot hold 2147483647 exactly, and casting an out-of-range
    // value would be undefined. 59.9 becomes 59 and -0.5 becomes 0.
    const double t = std::trunc(static_cast<double>(seconds));
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

}  // namespace

engine::WorldStatic<engine::Ref<EventScript>> EventScript::eventScript;
engine::WorldStatic<bool> EventScript::debug{true};

std::string FormatLevelNumber(int32_t levelNumber) {
    // 64 bits: the magnitude of the lowest int32 does not fit in 32.
    const int64_t n = levelNumber;
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Padding comes before the sign, so a minus does not count toward the four digits.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

void EventScript::Awake() {
    // Only a different registered instance makes this one step aside; waking the registered one
    // again is harmless to its registration.
    if (eventScript && eventScript.get() != this) {
        SetEnabled(false);
        return;
    }
    eventScript = this;
}

void EventScript::LateUpdate() {
    // Unscaled time keeps the count in real seconds when the game's time scale changes.
    if (_startCountLevelTime) _levelTime += engine::Time::unscaledDeltaTime();
}

void EventScript::LevelStart(const Params& params) {
    SendLevelStart(params);
    DebugValues("level_start", &params);
    CountLevelTime(true);
}

void EventScript::LevelStart(const std::string& eventName) {
    SendLevelStart(eventName);
    DebugValues(eventName, nullptr);
    CountLevelTime(true);
}

// The parameters are taken by value, so "time" is added to a copy and the caller's set stays as it
// was.
void EventScript::LevelEnd(Params params) {
    // Stopping comes first because it yields the elapsed time that is reported; without a
    // registered instance that is 0.
    const float elapsed = CountLevelTime(false);
    // A "time" that is already present only causes a warning; the event is still sent.
    if (!params.Add("time", static_cast<int64_t>(WholeSeconds(elapsed))))
        engine::Log::Warning("SA: level end parameters already hold \"time\"");
    const engine::AnalyticsValue* result = params.Find("result");
    // A missing "result", or any text other than exactly "win", takes the failed branch.
    if (result && engine::AnalyticsText(*result) == "win")
        SendLevelCompleted(params);
    else
        SendLevelFailed(params);
    DebugValues("level_finish", &params);
}

// Unlike the other overload, this one neither stops nor reads the timer, so a running count goes
// on.
void EventScript::LevelEnd(int32_t levelNumber, bool won) {
    const std::string name =
        (won ? "levelComplete_" : "levelFail_") + FormatLevelNumber(levelNumber);
    if (won)
        SendLevelCompleted(name);
    else
        SendLevelFailed(name);
    DebugValues(name, nullptr);
}

void EventScript::CustomEvent(const std::string& eventName, const Params& params) {
    SendCustomEvent(eventName, params);
    DebugValues(eventName, &params);
}

void EventScript::CustomEvent(const std::string& eventName) { DebugValues(eventName, nullptr); }

void EventScript::SendLevelStart(const Params& params) {
    engine::AppEvents().Event("levelStart", std::nullopt, params);
}

void EventScript::SendLevelStart(const std::string& eventName) {
    engine::Progression().ProgressionEvent(ProgressionStatus::Start, eventName);
}

// Completed and failed levels share one app event; "result" tells them apart.
void EventScript::SendLevelCompleted(const Params& params) {
    engine::AppEvents().Event("levelFinish", std::nullopt, params);
}

void EventScript::SendLevelCompleted(const std::string& eventName) {
    engine::Progression().ProgressionEvent(ProgressionStatus::Complete, eventName);
}

void EventScript::SendLevelFailed(const Params& params) {
    engine::AppEvents().Event("levelFinish", std::nullopt, params);
}

void EventScript::SendLevelFailed(const std::string& eventName) {
    engine::Progression().ProgressionEvent(ProgressionStatus::Fail, eventName);
}

void EventScript::SendCustomEvent(const std::string& eventName, const Params& params) {
    engine::Progression().DesignEvent(eventName, params, false, std::nullopt);
    engine::AppEvents().Event(eventName, std::nullopt, params);
}

void EventScript::DebugValues(const std::string& title, const Params* params) {
    // Checked before the text is built, so disabled dumps cost no formatting.
    if (!debug) return;
    std::string text = title + "\n";
    if (params) {
        for (const auto& [key, value] : *params)
            text += key + " = " + engine::AnalyticsText(value) + "\n";
    }
    engine::Log::Info(text);
}

// Starting returns 0. Stopping after 12.5 seconds returns 12.5, and stopping again returns the
// same value, since only a start resets it.
float EventScript::StartCountLevelTime(bool start) {
    if (start) _levelTime = 0;
    _startCountLevelTime = start;
    return _levelTime;
}

float EventScript::CountLevelTime(bool start) {
    if (!eventScript) return 0;
    return eventScript->StartCountLevelTime(start);
}

CS_TYPE(EventScript) { CS_FIELD(_levelTime); }

}  // namespace game
