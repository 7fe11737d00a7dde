#include "game/boat/trash_counter.h"

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/boat/collectable_thrash.h"
#include "game/boat/metal.h"
#include "game/boat/saw_obstacle.h"

#include <vector>

namespace game {
namespace {

constexpr size_t kMaxSwept = 4;  // this many stragglers or fewer are cleared at once

// The pieces GetComponentsInChildren<T> would list, in its order, but only up to `limit`:
// a sweep needs to know no more than whether a few are left, and a parent of a hundred
// thousand floating items has its fifth piece near the front. False once `limit` is passed.
template <class T>
bool GatherUpTo(const engine::Object& o, size_t limit, std::vector<engine::Ref<T>>& out) {
    if (!o.activeInHierarchy()) return true;
    for (T* t : o.GetComponents<T>()) {
        if (out.size() == limit) return false;
        out.emplace_back(t);
    }
    for (const auto& c : o.children())
        if (!GatherUpTo(*c, limit, out)) return false;
    return true;
}

// Gathered first, cleared after: Clear hides items and so changes what a walk would see.
// Returns how many were left, counted no further than one past a sweep.
template <class T, bool sweep>
size_t GatherAndSweep(const engine::Object& root) {
    std::vector<engine::Ref<T>> items;
    if (!GatherUpTo(root, kMaxSwept, items)) return kMaxSwept + 1;
    if constexpr (sweep)
        for (const engine::Ref<T>& item : items)
            if (T* t = item.get()) t->Clear();
    return items.size();
}

}  // namespace

CS_ENUM(TrashCounter::trashType, "plastic", "metal", "log");

void TrashCounter::GetRemaining() {
    switch (trash) {
        case trashType::plastic:
            left = GatherAndSweep<CollectableThrash, true>(gameObject());
            return;
        case trashType::metal:
            left = GatherAndSweep<Metal, true>(gameObject());
            return;
        case trashType::log:
            // Logs are only counted: a cut log still lies in the canal, invisible.
            left = GatherAndSweep<SawObstacle, false>(gameObject());
            return;
    }
}

CS_TYPE(TrashCounter) {
    CS_FIELD(trash);
    r.Method("GetRemaining", &TrashCounter::GetRemaining);
}

}  // namespace game
