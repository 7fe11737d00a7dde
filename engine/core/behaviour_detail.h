/*
 * Builds one TypeInfo record per behaviour type, holding a plain function pointer for each frame
 * step the type defines. TypeOf first tries a cached pointer; on a miss it calls MakeTypeOf, which
 * fills a function-local static, and then publishes that address for later look-ups. Steps a type
 * lacks keep the record's default, so the record itself tells which steps apply.
 */
#pragma once
// Compile-time detection of the frame steps a behaviour type defines.

#include <atomic>

namespace engine {

namespace behaviour_detail {
// TypeOf<T>() is asked for on every component look-up. The record is made once (behind a
// start-up guard, out of line); later asks read this pointer inline, set once it is made.
template <class T>
constinit inline std::atomic<TypeInfo*> gTypeOf{nullptr};

template <class T>
TypeInfo& MakeTypeOf();
}  // namespace behaviour_detail

template <class T>
inline TypeInfo& TypeOf() {
    // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
    // finished record.
    if (TypeInfo* t = behaviour_detail::gTypeOf<T>.load(std::memory_order_acquire)) [[likely]]
        return *t;
    TypeInfo& made = behaviour_detail::MakeTypeOf<T>();
    // Threads that race here store the same address, since MakeTypeOf returns one static per T.
    behaviour_detail::gTypeOf<T>.store(&made, std::memory_order_release);
    return made;
}

template <class T>
TypeInfo& behaviour_detail::MakeTypeOf() {
    // C++ runs a local static's initialiser once even when threads arrive together; the others
    // wait for it.
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "<code-only>";
        auto set = [&t](Step s, void (*fn)(Behaviour*)) { t.steps[static_cast<int>(s)] = fn; };
        // The test asks whether the call compiles, so an inherited public method counts too, while
        // a misspelt name or one that needs arguments is silently left out.
        if constexpr (requires(T& b) { b.Awake(); })
            set(Step::Awake, [](Behaviour* b) { static_cast<T*>(b)->Awake(); });
        if constexpr (requires(T& b) { b.OnEnable(); })
            set(Step::OnEnable, [](Behaviour* b) { static_cast<T*>(b)->OnEnable(); });
        if constexpr (requires(T& b) { b.Start(); })
            set(Step::Start, [](Behaviour* b) { static_cast<T*>(b)->Start(); });
        if constexpr (requires(T& b) { b.FixedUpdate(); })
            set(Step::FixedUpdate, [](Behaviour* b) { static_cast<T*>(b)->FixedUpdate(); });
        if constexpr (requires(T& b) { b.Update(); })
            set(Step::Update, [](Behaviour* b) { static_cast<T*>(b)->Update(); });
        if constexpr (requires(T& b) { b.LateUpdate(); })
            set(Step::LateUpdate, [](Behaviour* b) { static_cast<T*>(b)->LateUpdate(); });
        if constexpr (requires(T& b) { b.OnDisable(); })
            set(Step::OnDisable, [](Behaviour* b) { static_cast<T*>(b)->OnDisable(); });
        if constexpr (requires(T& b) { b.OnDestroy(); })
            set(Step::OnDestroy, [](Behaviour* b) { static_cast<T*>(b)->OnDestroy(); });
        if constexpr (requires(T& b) { b.OnApplicationQuit(); })
            set(Step::OnApplicationQuit,
                [](Behaviour* b) { static_cast<T*>(b)->OnApplicationQuit(); });
        if constexpr (requires(T& b, Collider& c) { b.OnTriggerEnter(c); })
            t.onTriggerEnter = [](Behaviour* b, Collider& c) {
                static_cast<T*>(b)->OnTriggerEnter(c);
            };
        if constexpr (requires(T& b, Collider& c) { b.OnTriggerStay(c); })
            t.onTriggerStay = [](Behaviour* b, Collider& c) {
                static_cast<T*>(b)->OnTriggerStay(c);
            };
        if constexpr (requires(T& b, Collider& c) { b.OnTriggerExit(c); })
            t.onTriggerExit = [](Behaviour* b, Collider& c) {
                static_cast<T*>(b)->OnTriggerExit(c);
            };
        if constexpr (requires(T& b, Collision& c) { b.OnCollisionEnter(c); })
            t.onCollisionEnter = [](Behaviour* b, Collision& c) {
                static_cast<T*>(b)->OnCollisionEnter(c);
            };
        // Casting to Behaviour* first makes the void* hold the address of the Behaviour part,
        // whatever T's layout. Abstract types and types that need constructor arguments get no
        // factory.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> void* { return static_cast<Behaviour*>(new T()); };
        return t;
    }();
    return info;
}

}  // namespace engine
