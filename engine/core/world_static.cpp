#include "engine/core/world_static.h"

#include "engine/core/world.h"
#include "engine/core/world_state.h"

#include <vector>

namespace engine {

namespace world_static_detail {

constinit Slots* gCurrentSlots = nullptr;

namespace {

// Used only while no world exists.
Slots& StandIn() {
    static Slots s;
    return s;
}

Slots& CurrentSlots() { return World::Current() ? WorldInternal::S().statics : StandIn(); }

}  // namespace

uint32_t NextIndex() {
    static uint32_t last = 0;
    return ++last;
}

Slot* FindStandIn(uint32_t index) {
    Slots& s = StandIn();
    return index < s.size() ? s[index].get() : nullptr;
}

Slot* Store(uint32_t index, std::unique_ptr<Slot> slot) {
    Slots& s = CurrentSlots();
    // Slots skipped by the resize stay null, which Find reports as not yet made.
    if (index >= s.size()) s.resize(index + 1);
    s[index] = std::move(slot);
    return s[index].get();
}

}  // namespace world_static_detail

void WorldInternal::DestroyStatics(std::vector<std::unique_ptr<world_static_detail::Slot>>& slots) {
    // A destructor may touch another static and make it again; loop until none is left.
    while (!slots.empty()) {
        // Emptied first, so a static remade by a destructor lands in `slots` for the next pass,
        // not in the list being walked.
        auto taken = std::move(slots);
        slots.clear();
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) it->reset();
    }
}

void WorldInternal::AdoptStandInStatics() {
    auto& own = S().statics;
    auto& standIn = world_static_detail::StandIn();
    if (standIn.size() > own.size()) own.resize(standIn.size());
    for (size_t i = 0; i < standIn.size(); ++i)
        if (standIn[i] && !own[i]) own[i] = std::move(standIn[i]);
    DestroyStatics(standIn);
}

void WorldInternal::ClearStandInStatics() { DestroyStatics(world_static_detail::StandIn()); }

}  // namespace engine
