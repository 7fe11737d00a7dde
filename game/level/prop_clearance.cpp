/*
 * Registers the clearance size with reflection and defines the defaulted constructor and
 * destructor.
 */
#include "game/level/prop_clearance.h"

#include "engine/core/reflect.h"

namespace game {

PropClearance::PropClearance() = default;
PropClearance::~PropClearance() = default;

CS_TYPE(PropClearance) {
    CS_FIELD(size);
}

}  // namespace game
