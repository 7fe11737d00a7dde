/*
 * Turns the saved zero-based level into a template number and instantiates that template. Start
 * has SetValues rebuild the play order and loop state before SpawnLevel runs, because Spawn picks
 * its template from lvlList and looped. Both steps read SA::GetLevel themselves, so the saved
 * level must not change between them. When nothing could be spawned, the error lines logged
 * meanwhile end up in spawnErrors.
 */
#include "game/level/level_spawn_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/framework/sa.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {
namespace {

// Saturates instead of wrapping: a saved level of 2147483647 plus one stays at 2147483647.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string Where(const engine::Behaviour& b) {
    return "LevelSpawnManager on \"" + b.gameObject().Path() + "\"";
}

}  // namespace

engine::WorldStatic<engine::Ref<LevelSpawnManager>> LevelSpawnManager::scr;
engine::WorldStatic<engine::Ref<engine::Object>> LevelSpawnManager::currentLevel;

void LevelSpawnManager::Awake() { scr = this; }

void LevelSpawnManager::Start() {
    SetValues();
    SpawnLevel();
}

void LevelSpawnManager::OnDestroy() { currentLevel.Reset(); }

int32_t LevelSpawnManager::EffectiveLevelCount() const {
    if (levelCount >= 1) return levelCount;
    // Editor validation never ran on this value; one template keeps the game playable.
    engine::Log::Warning(Where(*this) + ": field levelCount is " + std::to_string(levelCount) +
                         ", below 1; using 1");
    return 1;
}

// Counts the entries as listed, duplicates included: {1, 1, 2} shifts by 3. The signed type keeps
// the subtractions from the level signed.
int64_t LevelSpawnManager::TutorialShift() const {
    return static_cast<int64_t>(tutorialLevels.size());
}

void LevelSpawnManager::SetValues() {
    const int64_t level = SA::GetLevel();
    levelNumber = ClampToInt32(level + 1);
    lvlList.Fill(EffectiveLevelCount());
    looped = false;
    if (level < lvlList.Count()) return;

    // A tutorial number outside 1..levelCount removes nothing, yet still shifts the loop.
    for (int32_t t : tutorialLevels) lvlList.Remove(t);
    looped = true;
    // An empty list would make the division below divide by zero.
    if (lvlList.Empty()) {
        engine::Log::Warning(Where(*this) +
                             ": field tutorialLevels removes every template; looping over all");
        lvlList.RestoreAll();
    }
    // With levelCount 10 and tutorials 1 and 2, eight templates remain: saved level 10 gives (10 -
    // 2) / 8 = 1, and level 18 gives 2.
    loops = ClampToInt32((level - TutorialShift()) / lvlList.Count());
}

void LevelSpawnManager::SpawnLevel() {
    // Cleared before the spawn check, so a call that is told to spawn nothing leaves no old errors
    // behind.
    spawnErrors.clear();
    if (!spawn) return;
    // The errors a broken template logs are kept for the program to show or stop on.
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors, so it has to be removed before this function
    // returns.
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    const bool spawned = Spawn();
    engine::Log::RemoveSink(sink);
    // Errors logged by a level that did spawn are dropped here.
    if (!spawned) spawnErrors = std::move(errors);
}

bool LevelSpawnManager::Spawn() {
    const engine::Template* chosen = nullptr;
    // With the flag on but no template set, the saved level is spawned as usual.
    if (openThis && openThisLevel) {
        chosen = openThisLevel;
    } else {
        int64_t i = SA::GetLevel();
        // Must match the shift used for loops in SetValues: in the example there, level 10 becomes
        // index 8.
        if (looped) i -= TutorialShift();
        if (lvlList.Empty()) lvlList.Fill(EffectiveLevelCount());  // SetValues never ran
        levelName = lvlList.Wrap(i);
        const std::string name = "Levels/Level " + std::to_string(levelName);
        chosen = engine::World::Current()->resources().LoadTemplate(name);
        if (!chosen) {
            engine::Log::Error(Where(*this) + ": no level template \"" + name +
                               "\" for field levelName " + std::to_string(levelName) +
                               "; spawning nothing");
            return false;
        }
    }
    // Set before instantiating, so it names the chosen template even when Instantiate returns
    // null.
    obj = chosen;
    engine::Object* level = engine::Instantiate(*obj);
    currentLevel = level;
    return level != nullptr;
}

CS_TYPE(LevelSpawnManager) {
    CS_FIELD(levelCount);
    CS_FIELD(tutorialLevels);
    CS_FIELD(openThis);
    CS_FIELD(openThisLevel);
    CS_FIELD(spawn);
    r.Method("SetValues", &LevelSpawnManager::SetValues);
    r.Method("SpawnLevel", &LevelSpawnManager::SpawnLevel);
}

}  // namespace game
