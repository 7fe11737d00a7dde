#pragma once
// A changer station (a trigger volume) or a canvas button that switches the boat to one
// ship type. A station changes the ship once per visit of a stopped boat.

#include "engine/core/behaviour.h"
#include "game/boat/ship_manager.h"

namespace engine {
class Collider;
}

namespace game {

class ShipChanger : public engine::Behaviour {
public:
    /// The ship type this station or button selects; authored (as "shipType" in a
    /// component entry, whose "type" key names the component). Default Collect.
    ShipManager::Ships type = ShipManager::Ships::Collect;

    /// A stopped boat ("Player") in the station takes `type`, once per visit.
    void OnTriggerStay(engine::Collider& other);
    /// Any collider leaving re-arms the station.
    void OnTriggerExit(engine::Collider& other);
    /// Button action: switches to `type` unless the ship already is.
    void ChangeShip();

    /// True once this station changed the ship, until a collider leaves it.
    bool IsChanged() const { return isChanged; }

private:
    bool isChanged = false;
};

}  // namespace game
