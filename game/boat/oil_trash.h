#pragma once
// An oil slick: a paintable surface on the water that the oil pumper's vacuum paints away.
// Every further spawnPercentage percent of the slick painted turns into one unit of oil on
// board, until 90 percent; then the slick fades out. Each unit counts 1 towards the level's
// total, which holds every unit the slick pays.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"

#include <cstdint>
#include <vector>

namespace engine {
class PaintChangeCounter;
}

namespace game {

class OilTrash : public engine::Behaviour {
public:
    /// Painted percentage already paid out; the next unit is due when the rounded painted
    /// percentage reaches it. Default 1.
    float percentage = 1;
    /// Percent of the slick per oil unit; must be 0.01 or more. Default 1.
    float spawnPercentage = 1;

    /// Takes the slick's paint-change counter and schedules CheckPercentage for 0.5 s later.
    void Start();
    /// Pays one unit a frame while the painted share is ahead, for the oil pumper only.
    void Update();

    /// Re-reads the counter (never below what was paid) and adds the slick's units, paid
    /// and still to pay, to the level total.
    void CheckPercentage();
    /// Counts a slick cleared in an earlier play: its remaining weight to both totals.
    void ClearAmount();
    /// Takes back the state of a slick partly pumped in an earlier play: its painted texels
    /// (PaintableSurface::PaintRuns), the share and the units already paid, which count as
    /// cleared at once and are never paid again. False, with nothing changed, when the paint
    /// does not fit this slick's surface or the numbers are out of range.
    bool Restore(float paidPercentage, int32_t paidUnits, const std::vector<int32_t>& paint);
    /// Units paid out since the slick started (or were restored).
    int32_t paid() const { return paid_; }
    /// The surface's paint as runs; empty without a PaintableSurface.
    std::vector<int32_t> PaintRuns() const;
    /// Fades the slick out over 0.15 s, then hides it and disables this behaviour.
    engine::Task ClearOil();

    /// Painted percentage 0..100 as the counter reads it now (0 without a counter).
    float Painted() const;
    /// Units still to pay: steps of spawnPercentage from percentage to 90; 0 (reported
    /// once) for a spawnPercentage below 0.01.
    float Weight();

private:
    bool CheckSpawnPercentage();
    /// Units from `from` percent up to 90 in steps of spawnPercentage.
    int32_t UnitsFrom(float from) const;

    engine::Ref<engine::PaintChangeCounter> changeCounter;
    bool reported = false;  // a bad spawnPercentage is reported once
    int32_t paid_ = 0;      // units paid out so far
    bool restored_ = false;  // percentage and paid_ came from an earlier play
};

}  // namespace game
