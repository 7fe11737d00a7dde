#pragma once
// The collector's suction zone: takes floating plastic on board while the load is below the
// saved capacity, and flies each item to its slot in the rows on deck.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/task.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CollectZoneCheck : public engine::Behaviour {
public:
    /// Seconds an item flies to its slot.
    static constexpr float kFlightTime = 0.15f;

    /// Accepts plastic (CollectableThrash, layer 8) while currentCollect < capacityCollect.
    void OnTriggerEnter(engine::Collider& other);
    /// Flies one item from where it is to its slot under the trash holder; its collider
    /// becomes a trigger volume when the flight ends. Reads currentCollect at its first step.
    engine::Task CollectTrash(engine::Transform* trash);

    /// Local slot of the n-th item on board (from 0) with `range` collector upgrades:
    /// rows of range + 3 places, 1.75 apart, alternating right and left; rows 2 apart on +z.
    static engine::Vec3 SlotPosition(int32_t n, int32_t range);
};

}  // namespace game
