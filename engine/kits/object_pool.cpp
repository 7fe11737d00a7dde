/*
 * Fills a caller's list with inactive copies of a template and finds one to reuse; a copy's active
 * state is the only record of whether it is taken.
 */
#include "engine/kits/object_pool.h"

#include "engine/core/object.h"
#include "engine/core/resources.h"

#include <algorithm>

namespace engine::ObjectPooling {

int Fill(std::vector<Ref<Object>>& pool, const Template& original, Transform* parent, int count) {
    const int n = std::clamp(count, 0, kMaxPoolSize);
    int added = 0;
    for (int i = 0; i < n; ++i) {
        Object* copy = Instantiate(original, parent);
        // A failed copy still uses up its turn; there is no retry.
        if (!copy) continue;
        copy->SetActive(false);
        pool.emplace_back(copy);
        ++added;
    }
    return added;
}

Object* FirstFree(const std::vector<Ref<Object>>& pool) {
    for (const Ref<Object>& r : pool) {
        Object* o = r.get();
        // The copy is returned still inactive, so asking again before activating it gives the same
        // one.
        if (o && !o->activeInHierarchy()) return o;
    }
    return nullptr;
}

}  // namespace engine::ObjectPooling
