/*
 * Gives each tracked object a slot in one growing table and takes it back on destruction, so that
 * a handle's index and generation can be checked against the slot's present owner.
 */
#include "engine/core/handle.h"

#include "engine/core/hierarchy_version.h"

#include <vector>

namespace engine {

constinit handle_detail::SlotView handle_detail::gSlots;

namespace {
using handle_detail::Slot;
struct SlotTable {
    std::vector<Slot> slots{1};  // slot 0 is never handed out
    uint32_t freeHead = 0;
    // Empties the view, so a handle read after the table is gone sees a count of 0 and gives null.
    ~SlotTable() { handle_detail::gSlots = {}; }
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
        // Growth may move the storage, so the view is set again here; reusing a freed slot leaves
        // it valid.
        handle_detail::gSlots = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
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
    // The generation stays until reuse: a handle to slot 5, generation 3 reads null from here on,
    // and later fails to match generation 4.
    s.object = nullptr;
    s.nextFree = t.freeHead;
    t.freeHead = slotIndex_;
}

}  // namespace engine
