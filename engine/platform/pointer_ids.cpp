/*
 * Keeps a short list of the fingers now down: Acquire adds an entry, Find searches the list, and
 * Release erases the entry, which frees its number for the next new finger.
 */
#include "engine/platform/pointer_ids.h"

#include <algorithm>

namespace engine {

int PointerIds::Acquire(std::int64_t finger) {
    if (int id = Find(finger); id >= 0) return id;
    if (static_cast<int>(active_.size()) >= kMaxFingers) return -1;
    // Ends at 10 at the latest, since at most nine entries exist here. With 1 and 3 taken it gives
    // 2.
    for (int id = 1;; ++id) {
        bool used = std::any_of(active_.begin(), active_.end(),
                                [id](const Entry& e) { return e.id == id; });
        if (used) continue;
        active_.push_back({finger, id});
        return id;
    }
}

int PointerIds::Find(std::int64_t finger) const {
    for (const Entry& e : active_) {
        if (e.finger == finger) return e.id;
    }
    return -1;
}

int PointerIds::Release(std::int64_t finger) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [finger](const Entry& e) { return e.finger == finger; });
    if (it == active_.end()) return -1;
    int id = it->id;
    active_.erase(it);
    return id;
}

}  // namespace engine
