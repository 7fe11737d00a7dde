#pragma once
// Sits on a parent of trash of one kind and sweeps the last few pieces so the player need
// not hunt for stragglers: with 1 to 4 plastic items or metal pieces left below it, all of
// them are cleared at once.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <vector>

namespace game {

class CollectableThrash;
class Metal;
class SawObstacle;

class TrashCounter : public engine::Behaviour {
public:
    /// Kind of trash counted.
    enum class trashType : int32_t { plastic = 0, metal = 1, log = 2 };

    /// The kind of trash below this object. Default plastic.
    trashType trash = trashType::plastic;

    /// Gathers the active pieces of the kind on this object and below; for plastic and metal,
    /// clears all of them when 1 to 4 are left. Called after every sale.
    void GetRemaining();

    /// Pieces found by the last GetRemaining; read once, they are not kept up to date.
    const std::vector<engine::Ref<CollectableThrash>>& Plastics() const { return plastics; }
    const std::vector<engine::Ref<Metal>>& Metals() const { return metals; }
    const std::vector<engine::Ref<SawObstacle>>& Logs() const { return logs; }

private:
    std::vector<engine::Ref<CollectableThrash>> plastics;
    std::vector<engine::Ref<Metal>> metals;
    std::vector<engine::Ref<SawObstacle>> logs;
};

}  // namespace game
