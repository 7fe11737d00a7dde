/*
 * Collects the items of one trash type found below this object and clears the last few plastics or
 * metals. The trash field selects the list that is refreshed; the other lists keep their contents.
 * A type whose optional part is absent from the build does nothing.
 */
#include "game/level/trash_counter.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/level/optional_parts.h"

#ifdef CS_HAS_COLLECTABLE_THRASH
#include "game/boat/collectable_thrash.h"
#endif
#ifdef CS_HAS_METAL
#include "game/boat/metal.h"
#endif
#ifdef CS_HAS_SAW_OBSTACLE
#include "game/boat/saw_obstacle.h"
#endif

namespace game {
namespace {

constexpr size_t kMaxSwept = 4;  // this many stragglers or fewer are cleared at once

// Replaces the previous contents, so repeated calls do not pile up entries.
template <class T>
void Gather(const engine::Object& root, std::vector<engine::Ref<T>>& out) {
    out.clear();
    for (T* t : root.GetComponentsInChildren<T>()) out.emplace_back(t);
}

// Gathered first, cleared after: Clear hides items and so changes what a walk would see.
template <class T>
void Sweep(const std::vector<engine::Ref<T>>& items) {
    // Four items are all cleared, while five are all left alone.
    if (items.empty() || items.size() > kMaxSwept) return;
    for (const engine::Ref<T>& item : items)
        if (T* t = item.get()) t->Clear();
}

}  // namespace

CS_ENUM(TrashCounter::trashType, "plastic", "metal", "log");

void TrashCounter::GetRemaining() {
    switch (trash) {
        case trashType::plastic:
#ifdef CS_HAS_COLLECTABLE_THRASH
            Gather(gameObject(), plastics);
            // Sweep leaves the list itself unchanged, so it still holds the entries gathered
            // before clearing.
            Sweep(plastics);
#endif
            return;
        case trashType::metal:
#ifdef CS_HAS_METAL
            Gather(gameObject(), metals);
            Sweep(metals);
#endif
            return;
        case trashType::log:
#ifdef CS_HAS_SAW_OBSTACLE
            // Logs are gathered but never swept, however few remain.
            Gather(gameObject(), logs);
#endif
            return;
    }
}

CS_TYPE(TrashCounter) {
    r.Field("trash", &TrashCounter::trash);
    r.Method("GetRemaining", &TrashCounter::GetRemaining);
}

}  // namespace game
