/*
 * Keeps the level's trash counts in GlobalSettings: Start raises the total, Clear hides the object
 * and raises the cleared count. Without GlobalSettings nothing is counted.
 */
#include "game/boat/collectable_thrash.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/level/global_settings.h"

namespace game {

void CollectableThrash::Start() {
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash += 1;
}

void CollectableThrash::Clear() {
    gameObject().SetActive(false);
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalClearedTrash += 1;
}

CS_TYPE(CollectableThrash) { r.Method("Clear", &CollectableThrash::Clear); }

}  // namespace game
