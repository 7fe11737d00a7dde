/*
 * Reports level starts and ends to analytics and reopens the haptic gate. Start hooks GameStart
 * and GameEnd to the SA events; these gather the level's numbers through CurrentLevel and send
 * them through EventScript. Each report goes out twice, once with a parameter set and once in a
 * short form, so a change to one usually concerns the other. Update does nothing but run the
 * haptic timer.
 */
#include "game/level/game_manager.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/framework/sa.h"
#include "game/level/level_spawn_manager.h"
#include "game/services/event_script.h"
#include "game/services/vibration.h"

#include <cstdint>
#include <limits>

namespace game {
namespace {

using Params = engine::AnalyticsParams;

constexpr float kHapticRearm = 0.1f;  // game seconds between haptic pulses

// Stays at the maximum instead of overflowing, which would be undefined for a signed integer.
int32_t PlusOne(int32_t v) { return v == std::numeric_limits<int32_t>::max() ? v : v + 1; }

struct LevelInfo {
    int32_t levelNumber = 1;
    int32_t levelName = 1;
    int32_t loops = 0;
};

// Read afresh for each event. With a spawner its numbers are used as they are; without one a saved
// level of 0 is reported as level 1, since the save counts from 0.
LevelInfo CurrentLevel() {
    if (const LevelSpawnManager* s = LevelSpawnManager::scr.get())
        return {s->levelNumber, s->levelName, s->loops};
    // NOTE: a scene without a level spawner (tests, tools) takes the saved level: the template
    // number is the level number and no loop has been made.
    const int32_t number = PlusOne(SA::Data().level);
    return {number, number, 0};
}

int32_t LevelStarts() { return SA::Data().levelStarts; }

}  // namespace

engine::WorldStatic<engine::Ref<GameManager>> GameManager::instance;

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
    engine::Ref<GameManager> self(this);
    // The listeners are not taken off again in this class, so each holds a Ref and tests it before
    // calling, rather than a bare `this`.
    SA::onStart->Add([self] {
        if (self) self->GameStart();
    });
    SA::onEnd->Add([self](bool win) {
        if (self) self->GameEnd(win);
    });
}

void GameManager::Update() { CheckHaptic(); }

void GameManager::GameStart() { EventLevelStart(); }

void GameManager::GameEnd(bool win) { EventLevelEnd(win); }

void GameManager::EventTutorial(const std::string& step) {
    const Params params{{"level_number", int64_t{CurrentLevel().levelNumber}}, {"step_name", step}};
    EventScript::CustomEvent("tutorial", params);
    EventScript::CustomEvent("tutorial");
}

void GameManager::EventCustomExample() {
    const Params params{{"level_number", int64_t{CurrentLevel().levelNumber}}};
    EventScript::CustomEvent("exampleEventName", params);
    EventScript::CustomEvent("exampleEventName");
}

// Time gathers only while the gate is closed. With frames of 0.03 s it opens on the fourth, at
// 0.12 s, and the surplus is dropped, so the wait is never shorter than 0.1 s but can run up to a
// frame over.
void GameManager::CheckHaptic() {
    // Must stay a reference: the assignment below opens the shared gate itself, not a copy.
    bool& canPlayHaptic = Vibration::canPlayHaptic.value();
    if (canPlayHaptic) return;
    hapticTime += engine::Time::deltaTime();
    if (hapticTime < kHapticRearm) return;
    canPlayHaptic = true;
    hapticTime = 0;
}

// NOTE: the count reaches the save file with the next save; a level start writes nothing.
void GameManager::EventLevelStart() {
    // Counted before the parameters are built, so level_count includes this start: the first one
    // reports 1 if the save held 0.
    SA::CountLevelStart();
    const LevelInfo level = CurrentLevel();
    // Loops are stored from 0 but reported from 1, so a first pass sends level_loop 1.
    const Params params{
        {"level_number", int64_t{level.levelNumber}}, {"level_name", int64_t{level.levelName}},
        {"level_count", int64_t{LevelStarts()}},      {"level_loop", int64_t{PlusOne(level.loops)}},
        {"level_random", std::string("False")},       {"level_type", std::string("normal")}};
    EventScript::LevelStart(params);
    EventScript::LevelStart("levelStart_" + FormatLevelNumber(level.levelNumber));
}

// Adds nothing to the start count, so an end carries the same level_count as the start it belongs
// to. The continue and progress values are fixed, whatever the result.
void GameManager::EventLevelEnd(bool win) {
    const LevelInfo level = CurrentLevel();
    const Params params{{"level_number", int64_t{level.levelNumber}},
                        {"level_name", int64_t{level.levelName}},
                        {"level_count", int64_t{LevelStarts()}},
                        {"level_loop", int64_t{PlusOne(level.loops)}},
                        {"result", std::string(win ? "win" : "lose")},
                        {"continue", int64_t{0}},
                        {"level_random", std::string("False")},
                        {"level_type", std::string("normal")},
                        {"progress", int64_t{100}}};
    EventScript::LevelEnd(params);
    EventScript::LevelEnd(level.levelNumber, win);
}

// These two methods are registered under string names, so renaming one in the class leaves its
// registered name unchanged.
CS_TYPE(GameManager) {
    r.Method("EventTutorial", &GameManager::EventTutorial);
    r.Method("EventCustomExample", &GameManager::EventCustomExample);
}

}  // namespace game
