#include "engine/core/handle.h"

#include "engine/core/hierarchy_version.h"

#include <vector>

namespace engine {
namespace {
// 16 bytes a slot; freed slots are reused with a new generation.
struct Slot {
    Tracked* object = nullptr;
    uint32_t generation = 0;
    uint32_t nextFree = 0;
};
struct SlotTable {
    std::vector<Slot> slots{1};  // slot 0 is never handed out
    uint32_t freeHead = 0;
};
SlotTable& Table() {
    static SlotTable t;
    return t;
}
}  // namespace

Tracked::Tracked() {
    HierarchyChanged();
    SlotTable& t = Table();
    if (t.freeHead != 0) {
        slotIndex_ = t.freeHead;
        t.freeHead = t.slots[slotIndex_].nextFree;
    } else {
        slotIndex_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[slotIndex_];
    // Generation 0 means "empty handle"; skip it when the counter wraps.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.object = this;
    slotGeneration_ = s.generation;
}

Tracked::~Tracked() {
    HierarchyChanged();
    SlotTable& t = Table();
    Slot& s = t.slots[slotIndex_];
    s.object = nullptr;
    s.nextFree = t.freeHead;
    t.freeHead = slotIndex_;
}

Tracked* Tracked::Lookup(uint32_t index, uint32_t generation) {
    const SlotTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
