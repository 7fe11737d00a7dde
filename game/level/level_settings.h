#pragma once
// The level template's own data, looked up through `scr`: ship types offered, end spots and
// boats, the first tutorial's target, and the trash registry whose presence flags are kept in
// the save record so a restarted level resumes where the player quit.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <cstdint>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class LevelSettings : public engine::Behaviour {
public:
    /// Number of ship types a level offers.
    enum class ShipAmount : int32_t { one = 0, two = 1, three = 2, four = 3 };

    /// The registry of the level in play; set at creation.
    static engine::WorldStatic<engine::Ref<LevelSettings>> scr;

    /// Destinations of the end-of-level boats; one is picked at random per boat.
    std::vector<engine::Ref<engine::Object>> endSpots;
    /// The trash registry, in a fixed order: flag i of SaveData.trashes belongs to entry i.
    std::vector<engine::Ref<engine::Object>> trashes;
    /// Carries the off-screen indicator target of the first tutorial.
    engine::Ref<engine::Object> tutorialTarget;
    /// Ship types offered; `one` hides the ship changer button. Default `four`.
    ShipAmount shipAmount = ShipAmount::four;
    /// The group of end-of-level boats, shown when the level is finished.
    engine::Ref<engine::Object> endBoats;

    void Awake();
    /// Applies the saved flags: entries already gone are hidden and counted as cleared.
    /// Also listens for the level's end to forget the flags of a won level.
    void Start();
    void OnDestroy();
    /// Runs trashSave.
    void OnApplicationQuit();

    /// Writes which entries are present into SaveData.trashes, then saves. After a win the
    /// flags stay empty so the next level does not inherit them.
    void trashSave();

    /// Keeps state of the registry's pieces beside the save record for pieces of a higher
    /// floor (the oil slicks' pumping, kept by game/boat/oil_progress.cpp, which sets it at
    /// program start). Every member may be null.
    struct Keeper {
        /// Takes back the kept state at the level's start, after the flags are applied.
        void (*restore)(const std::vector<engine::Ref<engine::Object>>& trashes) = nullptr;
        /// Keeps the state at each save; after a win (`won`) nothing is kept.
        void (*save)(const std::vector<engine::Ref<engine::Object>>& trashes, bool won) = nullptr;
        /// Counts an entry gone in an earlier play; false: it counts as one piece.
        bool (*countGone)(engine::Object& entry) = nullptr;
    };
    static void SetKeeper(const Keeper& keeper);

private:
    void OnLevelEnd(bool win);
    void CountGone(engine::Object& entry);

    uint64_t endListener = 0;  // id in SA::onEnd; 0 when not listening
    bool won = false;          // this level was won: its flags are no longer kept
};

}  // namespace game
