#pragma once
// Every live component of one type, in creation order, so that systems visit them without
// walking the whole scene each frame. Components add themselves when constructed; entries of
// destroyed ones read as empty and are dropped while visiting.

#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ComponentList {
public:
    /// The current world's list of T.
    static std::vector<Ref<T>>& All() {
        static WorldStatic<std::vector<Ref<T>>> list;
        return list.value();
    }
    static void Add(T* component) { All().emplace_back(component); }

    /// Calls `fn(T&)` for every live T that is enabled on an active object. Components made
    /// during the visit are left for the next one.
    template <class F>
    static void ForEachActive(F&& fn) {
        auto& list = All();
        const std::size_t count = list.size();
        std::size_t dead = 0;
        ++Depth();
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            T* t = list[i].get();
            if (!t) {
                ++dead;
                continue;
            }
            if (t->isActiveAndEnabled()) fn(*t);
        }
        --Depth();
        // Only the outermost visit compacts, so nested visits never see indices move.
        if (Depth() == 0 && dead * 4 > list.size())
            std::erase_if(list, [](const Ref<T>& r) { return !r; });
    }

private:
    static int& Depth() {
        static WorldStatic<int> depth;
        return depth.value();
    }
};

}  // namespace engine
