#pragma once
// Touching pairs of colliders and the callbacks they produce. Private to the physics module.
// The backend reports fixture contacts as they begin and end (also from inside Box2D's step);
// nothing reaches game code until Dispatch, which runs after the step. Pairs are tracked per
// collider, so a collider of several fixtures or a wall of many edges touches once.

#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;

/// One side of a contact as the backend sees it.
struct ContactSide {
    uint32_t record;  ///< The collider's slot in the backend.
    uint64_t order;   ///< When it was enabled: the earlier side hears first.
    Collider* collider;
};

/// Where two solid fixtures first touched, in plane coordinates (world x, world z).
struct ContactPoint {
    Vec2 point{0, 0};
    Vec2 normal{0, 0};     ///< From side a towards side b.
    Vec2 velocityA{0, 0};  ///< Of side a at the point.
    Vec2 velocityB{0, 0};
};

class ContactTable {
public:
    /// A fixture of `a` started touching a fixture of `b`. `hit` is set for solid pairs.
    void Begin(const ContactSide& a, const ContactSide& b, bool trigger, const ContactPoint* hit);
    /// That fixture pair stopped touching.
    void End(uint32_t a, uint32_t b, bool trigger);
    /// Ends every pair of a collider that leaves the simulation. With `notify`, triggers that
    /// had entered exit at once, or right after the callback now running.
    void Drop(uint32_t record, bool notify);
    /// Sends this step's enters, then every stay, then this step's exits.
    void Dispatch();

    /// Trigger pairs that have entered and not exited.
    size_t enteredTriggerPairs() const;

private:
    enum class State : uint8_t { None, Queued, Entered };
    enum class Kind : uint8_t { Enter, Hit, Stay, Exit };

    struct Pair {
        uint32_t recordFirst = 0, recordSecond = 0;
        Ref<Collider> first, second;  // `first` was enabled earlier
        int triggerTouches = 0, solidTouches = 0;
        State trigger = State::None;
        bool solidEntered = false;
        bool dirty = false;
        uint64_t serial = 0;  // set on enter; tells a stale stay entry from a live one
        ContactPoint hit;     // first solid touch, in first-to-second terms
    };
    struct Event {
        Kind kind;
        uint64_t key;
        Ref<Collider> first, second;
        ContactPoint hit;
    };
    struct Entry {
        uint64_t key;
        uint64_t serial;
    };

    static uint64_t Key(uint32_t a, uint32_t b);
    void Touch(Pair& p, uint64_t key);
    void Erase(uint64_t key);
    void Deliver(const Event& e);
    void FlushExits();

    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<uint64_t> dirty_;
    std::vector<Entry> entered_;     // in enter order, for stays; stale entries are skipped
    std::vector<uint32_t> pairsOf_;  // pair count per record
    std::deque<Event> exits_;        // forced exits waiting for delivery
    uint64_t nextSerial_ = 1;
    size_t enteredCount_ = 0;
    bool delivering_ = false;
};

}  // namespace engine
