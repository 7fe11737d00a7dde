#include "game/boat/trash_counter.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/boat/collectable_thrash.h"
#include "game/boat/metal.h"
#include "game/boat/saw_obstacle.h"

namespace game {
namespace {

constexpr size_t kMaxSwept = 4;  // this many stragglers or fewer are cleared at once

template <class T>
void Gather(const engine::Object& root, std::vector<engine::Ref<T>>& out) {
    out.clear();
    for (T* t : root.GetComponentsInChildren<T>()) out.emplace_back(t);
}

// Gathered first, cleared after: Clear hides items and so changes what a walk would see.
template <class T>
void Sweep(const std::vector<engine::Ref<T>>& items) {
    if (items.empty() || items.size() > kMaxSwept) return;
    for (const engine::Ref<T>& item : items)
        if (T* t = item.get()) t->Clear();
}

}  // namespace

CS_ENUM(TrashCounter::trashType, "plastic", "metal", "log");

void TrashCounter::GetRemaining() {
    switch (trash) {
        case trashType::plastic:
            Gather(gameObject(), plastics);
            Sweep(plastics);
            return;
        case trashType::metal:
            Gather(gameObject(), metals);
            Sweep(metals);
            return;
        case trashType::log:
            // Logs are only gathered: a cut log still lies in the canal, invisible.
            Gather(gameObject(), logs);
            return;
    }
}

CS_TYPE(TrashCounter) {
    CS_FIELD(trash);
    r.Method("GetRemaining", &TrashCounter::GetRemaining);
}

}  // namespace game
