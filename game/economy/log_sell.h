#pragma once
// The log sell station: as the plastic one for the saw ship, with two logs at least (or the
// last log of the level alone). The bags on deck (one per two logs) fly to the wood-chip
// truck for 20 coins each; every log carried counts as cleared and is taken off the deck.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"

#include <cstdint>

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

class LogSell : public engine::Behaviour {
public:
    /// Landing point by the truck; every flight ends at its world position.
    engine::Ref<engine::Object> sellPoint;

    /// Starts a sale when the stopped saw boat (tag "Player") is inside with a load Sellable.
    void OnTriggerStay(engine::Collider& other);

    /// Two logs or more; one only when no wood is left to take (a lone log would otherwise
    /// stay on board for good, and the level could not be finished).
    static bool Sellable(int32_t logs);
    /// A log not on board or a wreck not ground down, active in the loaded scenes.
    static bool WoodLeft();

    /// The sale: launches the active bags of ShipManager's sawBags, then clears logHolder.
    engine::Task SendWithTime();
    /// One bag's flight to sellPoint (0.15 s) and its pay on arrival.
    engine::Task GoToSellPoint(engine::Object* bag);
};

}  // namespace game
