#pragma once
// A static that lives in the current world: one value per World, made on first use from the
// declared initial value and destroyed with that world. It reads like the static it replaces:
//
//     static engine::WorldStatic<engine::Ref<ShipManager>> scr;   // in the class
//     engine::WorldStatic<engine::Ref<ShipManager>> ShipManager::scr; // in the .cpp
//
// `scr = this`, `scr->Foo()`, `scr.get()`, `if (scr)` and `ShipManager* s = scr` work as on a
// Ref; a plain value (`WorldStatic<bool> x{true}`) converts to and assigns from its T, and a
// class value is reached with `->` (`onStart->Add(...)`).
// NOTE: while no world exists the values live in a stand-in store; the next world made takes
// them over (a test may set up a save record first), and the store is emptied when a world is
// destroyed, so nothing crosses from one world to the next.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace world_static_detail {

struct Slot {
    virtual ~Slot() = default;
};

template <class T>
struct SlotOf final : Slot {
    template <class... A>
    explicit SlotOf(A&&... args) : value(std::forward<A>(args)...) {}
    T value;
};

using Slots = std::vector<std::unique_ptr<Slot>>;
/// The current world's slots, kept by the world as the current one changes; null while no
/// world exists. Statics are read many times a frame, so the read below is inline.
extern constinit Slots* gCurrentSlots;

/// A new slot index, unique in the program; 1-based.
uint32_t NextIndex();
/// The stand-in store's slot `index`; null until made.
Slot* FindStandIn(uint32_t index);
/// The current world's slot `index` (the stand-in store's with no world); null until made.
inline Slot* Find(uint32_t index) {
    const Slots* s = gCurrentSlots;
    if (!s) return FindStandIn(index);
    return index < s->size() ? (*s)[index].get() : nullptr;
}
/// Stores a made slot as the current world's slot `index` and returns it.
Slot* Store(uint32_t index, std::unique_ptr<Slot> slot);

template <class T>
concept Pointer = std::is_pointer_v<T>;
/// Ref, unique_ptr and the like: a `get()` and an `->` of their own.
template <class T>
concept SmartPointer = requires(const T& t) {
    t.get();
    t.operator->();
};

/// What `get()` of a smart pointer returns; a type nothing converts to otherwise.
template <class T>
struct GetResult {
    struct None {};
    using type = None;
};
template <SmartPointer T>
struct GetResult<T> {
    using type = decltype(std::declval<const T&>().get());
};

}  // namespace world_static_detail

template <class T>
class WorldStatic {
public:
    constexpr WorldStatic() = default;
    /// Each world starts from a copy of `initial`.
    constexpr explicit WorldStatic(T initial)
        requires std::is_copy_constructible_v<T>
        : initial_(std::move(initial)) {}
    WorldStatic(const WorldStatic&) = delete;
    WorldStatic& operator=(const WorldStatic&) = delete;

    /// The current world's value, made on first use.
    T& value() const {
        namespace d = world_static_detail;
        if (index_ == 0) index_ = d::NextIndex();
        if (d::Slot* s = d::Find(index_)) return static_cast<d::SlotOf<T>*>(s)->value;
        std::unique_ptr<d::Slot> made;
        if constexpr (std::is_copy_constructible_v<T>)
            made = std::make_unique<d::SlotOf<T>>(initial_);
        else
            made = std::make_unique<d::SlotOf<T>>();
        return static_cast<d::SlotOf<T>*>(d::Store(index_, std::move(made)))->value;
    }
    operator T&() const { return value(); }  // NOLINT: reads like the static it stands for

    WorldStatic& operator=(const T& v) {
        value() = v;
        return *this;
    }
    WorldStatic& operator=(T&& v) {
        value() = std::move(v);
        return *this;
    }

    /// Pointers and handles: the pointer, `->` on the target, truth and comparison.
    auto get() const
        requires world_static_detail::SmartPointer<T>
    {
        return value().get();
    }
    T get() const
        requires world_static_detail::Pointer<T>
    {
        return value();
    }
    T& operator->() const
        requires world_static_detail::SmartPointer<T>
    {
        return value();
    }
    T operator->() const
        requires world_static_detail::Pointer<T>
    {
        return value();
    }
    decltype(auto) operator*() const
        requires world_static_detail::SmartPointer<T> || world_static_detail::Pointer<T>
    {
        return *value();
    }
    explicit operator bool() const
        requires world_static_detail::SmartPointer<T> || world_static_detail::Pointer<T>
    {
        return static_cast<bool>(value());
    }
    /// A handle that converts to its pointer (Ref) converts here too.
    operator typename world_static_detail::GetResult<T>::type() const  // NOLINT
        requires world_static_detail::SmartPointer<T> &&
                 std::is_convertible_v<const T&, typename world_static_detail::GetResult<T>::type>
    {
        return value().get();
    }
    void Reset()
        requires requires(T& t) { t.Reset(); }
    {
        value().Reset();
    }
    /// Everything else: `->` on the value itself.
    T* operator->() const
        requires(!world_static_detail::SmartPointer<T> && !world_static_detail::Pointer<T>)
    {
        return &value();
    }

private:
    [[no_unique_address]] std::conditional_t<std::is_copy_constructible_v<T>, T, char> initial_{};
    mutable uint32_t index_ = 0;  // 0 until first use
};

}  // namespace engine
