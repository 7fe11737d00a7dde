#pragma once
// The plastic sell station: when the collector boat stands still inside its trigger volume
// with plastic on board, the load is sold: the counter drops to zero and every plastic item
// on deck flies in an arc to the garbage truck, paying 10 coins on arrival.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

class PlasticSell : public engine::Behaviour {
public:
    /// Landing point by the truck; every flight ends at its world position.
    engine::Ref<engine::Object> sellPoint;

    /// Starts a sale when the stopped, loaded collector boat (tag "Player") is inside.
    void OnTriggerStay(engine::Collider& other);

    /// The sale: launches every active item under ShipManager's trashParent, sweeps the
    /// stragglers, and sends the garbage truck off when it is full.
    engine::Task SendWithTime();
    /// One item's flight to sellPoint (0.15 s) and its pay on arrival.
    engine::Task GoToSellPoint(engine::Object* bag);

private:
    void TutorialStep();
};

}  // namespace game
