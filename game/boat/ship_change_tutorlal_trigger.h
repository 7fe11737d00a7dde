#pragma once
// One-shot trigger volume on the first level: the boat entering it shows the ship hint.

#include "engine/core/behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class ShipChangeTutorlalTrigger : public engine::Behaviour {
public:
    /// "Player" on saved level 0: shows the ship hint and disables this object's collider.
    void OnTriggerEnter(engine::Collider& other);
};

}  // namespace game
