#pragma once
// The metal sell station: as the plastic one for the magnet ship; metal pieces are flown from
// the last child down and leave the deck as they land.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"

namespace engine {
class Collider;
class Object;
class Transform;
}  // namespace engine

namespace game {

class MetalSell : public engine::Behaviour {
public:
    /// Landing point by the truck; every flight ends at its world position.
    engine::Ref<engine::Object> sellPoint;

    /// Starts a sale when the stopped, loaded magnet boat (tag "Player") is inside.
    void OnTriggerStay(engine::Collider& other);

    /// The sale of the children of `trashParent` (ShipManager's metalTrashParent), from the
    /// last index down; the launch pause uses the child count read at the start.
    engine::Task SendWithTime(engine::Object* trashParent);
    /// One piece's flight to sellPoint (0.15 s), its pay, then it leaves its parent.
    engine::Task GoToSellPoint(engine::Object* bag);
};

}  // namespace game
