#pragma once
// Picks the level template for the saved level and instantiates it. Templates are played in
// number order; after the last one the game loops over them again without the tutorial
// templates. Also keeps the level, template and loop numbers that analytics reports.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "game/level/level_order.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Object;
class Template;
}  // namespace engine

namespace game {

class LevelSpawnManager : public engine::Behaviour {
public:
    /// The instance of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<LevelSpawnManager>> scr;
    /// The instantiated level; emptied when the spawner is destroyed.
    static engine::WorldStatic<engine::Ref<engine::Object>> currentLevel;

    /// Number of level templates ("Levels/Level 1" ..). Below 1 is logged and read as 1.
    int32_t levelCount = 1;
    /// Template numbers played only on the first pass.
    std::vector<int32_t> tutorialLevels;
    /// Editor override: spawn `openThisLevel` instead of the saved level.
    bool openThis = false;
    /// The template used by the override; resources live as long as the world.
    const engine::Template* openThisLevel = nullptr;
    /// False: spawn nothing.
    bool spawn = true;

    /// One-based level number: SaveData.level + 1 (saturating).
    int32_t levelNumber = 0;
    /// Number of the template that was spawned.
    int32_t levelName = 0;
    /// Completed passes over the looping list; 0 before the first loop.
    int32_t loops = 0;

    void Awake();
    /// SetValues, then SpawnLevel.
    void Start();
    void OnDestroy();

    /// Works out levelNumber, the play order and loops from the save record.
    void SetValues();
    /// Instantiates the template for the saved level (or the override) into currentLevel.
    void SpawnLevel();

    /// Template numbers in play order, as SetValues left them.
    const LevelOrder& LevelList() const { return lvlList; }
    /// The template that was instantiated, or null.
    const engine::Template* SpawnedTemplate() const { return obj; }
    /// Why the last SpawnLevel spawned nothing: the content errors of a template that is
    /// missing or cannot be built, as logged. Empty when it spawned or was not asked to.
    const std::vector<std::string>& SpawnErrors() const { return spawnErrors; }

private:
    bool Spawn();
    int32_t EffectiveLevelCount() const;
    /// Values of tutorialLevels that shift the loop position.
    int64_t TutorialShift() const;

    LevelOrder lvlList;
    bool looped = false;
    const engine::Template* obj = nullptr;
    std::vector<std::string> spawnErrors;
};

}  // namespace game
