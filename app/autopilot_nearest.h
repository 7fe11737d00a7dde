#pragma once
// The autopilot weighs the few pieces of trash nearest the boat. A level of a hundred
// thousand pieces is not sorted for that: the pieces come off a heap nearest first, and each
// is checked only as it comes up. A sort puts pieces at equal distances in an order of its
// own, so where one of those would be handed on, the caller sorts after all.

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
class Object;
}

namespace app {

/// A piece of trash by its straight-line distance from the boat.
struct NearTrash {
    float distance = 0;
    engine::Object* object = nullptr;
    bool unchecked = false;  // may be no trash any more: for the caller's `keep` to say
};

/// Hands `visit(distance, object)` the entries of `pool` that `keep(entry)` accepts, nearest first,
/// as a sort of exactly the kept entries by distance would, until `stop(distance)` is true for
/// the next one. True when the run was decided so; false, part way, when an entry to hand on
/// has the same distance as another kept one or a distance is NaN: the sort's own order
/// decides then, and the caller must start again with one.
template <class Keep, class Stop, class Visit>
bool VisitNearestFirst(std::vector<NearTrash> pool, Keep&& keep, Stop&& stop, Visit&& visit) {
    for (const NearTrash& n : pool)
        if (std::isnan(n.distance)) return false;
    const auto farther = [](const NearTrash& a, const NearTrash& b) {
        return a.distance > b.distance;
    };
    std::make_heap(pool.begin(), pool.end(), farther);
    const auto next = [&] {
        std::pop_heap(pool.begin(), pool.end(), farther);
        const NearTrash n = pool.back();
        pool.pop_back();
        return n;
    };
    while (!pool.empty()) {
        const NearTrash n = next();
        if (!keep(n)) continue;
        if (stop(n.distance)) return true;
        // Entries come off in order of distance: any other kept one as far is next.
        while (!pool.empty() && pool.front().distance == n.distance)
            if (keep(next())) return false;
        visit(n.distance, n.object);
    }
    return true;
}

}  // namespace app
