#include "game/boat/collectable_thrash.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/boat/boat_links.h"

namespace game {

void CollectableThrash::Start() { boat_links::AddTotalTrash(1); }

void CollectableThrash::Clear() {
    gameObject().SetActive(false);
    boat_links::AddClearedTrash(1);
}

CS_TYPE(CollectableThrash) { r.Method("Clear", &CollectableThrash::Clear); }

}  // namespace game
