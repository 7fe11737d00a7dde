#pragma once
// Generational handles: a reference to an engine object that reads as empty once the object
// is destroyed, instead of dangling.

#include <cstddef>
#include <cstdint>

namespace engine {

/// Base of everything a handle can point at (scene objects, behaviours). Not copyable: the
/// slot belongs to this one instance for its whole life.
class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    uint32_t SlotIndex() const { return slotIndex_; }
    uint32_t SlotGeneration() const { return slotGeneration_; }

    /// The live object in a slot, or null when that generation has gone.
    static Tracked* Lookup(uint32_t index, uint32_t generation);

private:
    uint32_t slotIndex_;
    uint32_t slotGeneration_;
};

namespace handle_detail {
// 16 bytes a slot; freed slots are reused with a new generation.
struct Slot {
    Tracked* object = nullptr;
    uint32_t generation = 0;
    uint32_t nextFree = 0;
};
// Where the slot table's storage is now, kept as it grows. Every handle read goes through
// here (several per behaviour each step), so the read is inline and needs no start-up guard.
struct SlotView {
    Slot* slots = nullptr;
    uint32_t count = 0;
};
extern constinit SlotView gSlots;
}  // namespace handle_detail

inline Tracked* Tracked::Lookup(uint32_t index, uint32_t generation) {
    const handle_detail::SlotView v = handle_detail::gSlots;
    if (index >= v.count) return nullptr;
    const handle_detail::Slot& s = v.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

/// A weak reference to a tracked object of type T. Empty by default; empty again once the
/// target is destroyed (destruction is deferred to the end of a frame).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { Reset(target); }  // NOLINT: implicit, like assigning a pointer
    Ref(std::nullptr_t) {}             // NOLINT

    void Reset(T* target = nullptr) {
        if (!target) {
            index_ = 0;
            generation_ = 0;
            return;
        }
        const Tracked* t = target;
        index_ = t->SlotIndex();
        generation_ = t->SlotGeneration();
    }

    /// The target, or null once it is destroyed.
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Tracked::Lookup(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Conversions to the pointer are spelt out (get()), so that a stored pointer that could
    /// dangle is never made by accident.
    explicit operator T*() const { return get(); }
    /// The same target (two empty or destroyed references are equal).
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace engine
