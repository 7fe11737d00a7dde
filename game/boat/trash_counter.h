#pragma once
// Sits on a parent of trash of one kind and sweeps the last few pieces so the player need
// not hunt for stragglers: with 1 to 4 plastic items or metal pieces left below it, all of
// them are cleared at once.

#include "engine/core/behaviour.h"

#include <cstddef>
#include <cstdint>

namespace game {

class TrashCounter : public engine::Behaviour {
public:
    /// Kind of trash counted.
    enum class trashType : int32_t { plastic = 0, metal = 1, log = 2 };

    /// The kind of trash below this object. Default plastic.
    trashType trash = trashType::plastic;

    /// Counts the active pieces of the kind on this object and below; for plastic and metal,
    /// clears all of them when 1 to 4 are left. Called after every sale.
    void GetRemaining();

    /// Pieces the last GetRemaining found before any sweep, counted no further than 5 (one
    /// more than a sweep takes).
    size_t Remaining() const { return left; }

private:
    size_t left = 0;
};

}  // namespace game
