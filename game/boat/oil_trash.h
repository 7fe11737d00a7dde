#pragma once
// An oil slick: a paintable surface on the water that the oil pumper's vacuum paints away.
// Every further spawnPercentage percent of the slick painted turns into one unit of oil on
// board, until 90 percent; then the slick fades out. A slick counts (90 - percentage) /
// spawnPercentage units towards the level's total.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"

namespace engine {
class PaintChangeCounter;
}

namespace game {

class OilTrash : public engine::Behaviour {
public:
    /// Painted percentage already paid out; the next unit is due when the rounded painted
    /// percentage reaches it. Default 1.
    float percentage = 1;
    /// Percent of the slick per oil unit; must be above 0. Default 1.
    float spawnPercentage = 1;

    /// Takes the slick's paint-change counter and schedules CheckPercentage for 0.5 s later.
    void Start();
    /// Pays one unit a frame while the painted share is ahead, for the oil pumper only.
    void Update();

    /// Re-reads the counter and adds the slick's share to the level total.
    void CheckPercentage();
    /// Counts a slick cleared in an earlier play: its remaining weight to both totals.
    void ClearAmount();
    /// Fades the slick out over 0.15 s, then hides it and disables this behaviour.
    engine::Task ClearOil();

    /// Painted percentage 0..100 as the counter reads it now (0 without a counter).
    float Painted() const;
    /// The remaining weight (90 - percentage) / spawnPercentage; 0 (reported once) for a
    /// spawnPercentage of 0 or less.
    float Weight();

private:
    bool CheckSpawnPercentage();

    engine::Ref<engine::PaintChangeCounter> changeCounter;
    bool reported = false;  // a bad spawnPercentage is reported once
};

}  // namespace game
