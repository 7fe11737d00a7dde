/*
 * Turns touches between single fixtures into callbacks for whole collider pairs. Begin and End
 * only count touches and mark the pair dirty; Dispatch compares those counts with the state game
 * code last heard and delivers the difference. Drop erases a record's pairs at once and queues the
 * exits they owe in exits_. Callbacks may re-enter the table, so delivering_ stops nested delivery
 * and the outer loop flushes queued exits after each event. Events hold their own Refs and a key
 * instead of pointers into pairs_, because a pair can vanish between being queued and being heard.
 */
#include "engine/physics/contact_table.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

using TriggerFn = void (*)(Behaviour*, Collider&);
using CollisionFn = void (*)(Behaviour*, Collision&);

/// Calls one contact step on every behaviour of `o` that defines it. Behaviours added by a
/// callback hear too; the loop stops once `o` or the other side is gone or inactive.
template <class Fn, class Arg>
void Send(Object& o, Fn TypeInfo::*which, Arg& arg, const Ref<Collider>& other) {
    Ref<Object> keep(&o);
    // Only a call runs game code, so what ends the loop is looked at again only after one.
    auto over = [&] { return !keep || !other || !o.activeInHierarchy() || o.destroyQueued(); };
    if (over()) return;
    // Indexed, with the size read again each round, because a callback may grow the list and
    // invalidate iterators.
    for (size_t i = 0; i < o.behaviours().size(); ++i) {
        Behaviour* b = o.behaviours()[i].get();
        if (b->destroyQueued()) continue;
        const Fn fn = b->type().*which;
        if (!fn) continue;
        fn(b, arg);
        if (over()) return;
    }
}

void SendTrigger(TriggerFn TypeInfo::*which, const Ref<Collider>& self,
                 const Ref<Collider>& other) {
    Collider* s = self.get();
    Collider* o = other.get();
    // A callback needs both a receiver and a collider to pass, so once either side is gone even an
    // exit reaches neither.
    if (!s || !o) return;
    Send(s->gameObject(), which, *o, other);
}

void SendHit(const Ref<Collider>& self, const Ref<Collider>& other, Vec2 selfVelocity,
             Vec2 otherVelocity, Vec2 point, Vec2 normal) {
    if (!self || !other) return;
    Collision c;
    c.collider = other.get();
    c.rigidbody = other->attachedRigidbody();
    // The other side's velocity as seen from self: self moving at (2, 0) into a resting collider
    // gets (-2, 0, 0).
    const Vec2 rel = otherVelocity - selfVelocity;
    c.relativeVelocity = Vec3(rel.x, 0, rel.y);
    // The plane has no height, so the point takes self's; the two sides of one hit can therefore
    // see different y values.
    c.point = Vec3(point.x, self->transform().position().y, point.y);
    c.normal = Vec3(normal.x, 0, normal.y);
    Object& own = self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    // Taken before the first Send, whose callbacks may destroy the body's object. The comparison
    // below keeps a collider on the body's own object from being told twice.
    Ref<Object> bodyObject(body ? &body->gameObject() : nullptr);
    Send(own, &TypeInfo::onCollisionEnter, c, other);
    if (bodyObject && bodyObject.get() != &own)
        Send(*bodyObject.get(), &TypeInfo::onCollisionEnter, c, other);
}

ContactPoint Mirror(const ContactPoint& p) {
    return {p.point, -p.normal, p.velocityB, p.velocityA};
}

}  // namespace

// The smaller record goes in the high half, so both argument orders give one key: records 5 and 3
// give 3 << 32 | 5 either way.
uint64_t ContactTable::Key(uint32_t a, uint32_t b) {
    const uint64_t lo = std::min(a, b), hi = std::max(a, b);
    return lo << 32 | hi;
}

// The flag keeps a key from being listed twice for the same Pair. A pair dropped and begun again
// within a step is a new Pair and is listed again; Dispatch skips the repeat because the flag is
// clear by then.
void ContactTable::Touch(Pair& p, uint64_t key) {
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(key);
}

void ContactTable::Begin(const ContactSide& a, const ContactSide& b, bool trigger,
                         const ContactPoint* hit) {
    if (a.record == b.record) return;
    const uint64_t key = Key(a.record, b.record);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (inserted) {
        // Fixed once at insertion, so later Begin calls with the sides swapped do not change who
        // hears first. A tie goes to `a`.
        const bool aFirst = a.order <= b.order;
        const ContactSide& f = aFirst ? a : b;
        const ContactSide& s = aFirst ? b : a;
        p.recordFirst = f.record;
        p.recordSecond = s.record;
        p.first = f.collider;
        p.second = s.collider;
        const size_t need = std::max(a.record, b.record) + size_t{1};
        if (pairsOf_.size() < need) pairsOf_.resize(need, 0);
        ++pairsOf_[a.record];
        ++pairsOf_[b.record];
    }
    if (trigger) {
        ++p.triggerTouches;
    } else {
        // Only the touch that lifts the count from zero is kept. It arrives in a-to-b terms and is
        // mirrored when `b` is the first side.
        if (p.solidTouches == 0 && hit) p.hit = p.recordFirst == a.record ? *hit : Mirror(*hit);
        ++p.solidTouches;
    }
    Touch(p, key);
}

void ContactTable::End(uint32_t a, uint32_t b, bool trigger) {
    auto it = pairs_.find(Key(a, b));
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    int& touches = trigger ? p.triggerTouches : p.solidTouches;
    // Clamped so that an End without a counted Begin cannot push the count below zero. The pair
    // stays in the map even at zero; Dispatch decides whether an exit is due before erasing it.
    touches = std::max(0, touches - 1);
    Touch(p, it->first);
}

// Keeps pairsOf_ in step with pairs_. Keys left behind in dirty_ and entered_ are tolerated, since
// their readers look the pair up again.
void ContactTable::Erase(uint64_t key) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    --pairsOf_[it->second.recordFirst];
    --pairsOf_[it->second.recordSecond];
    pairs_.erase(it);
}

void ContactTable::Drop(uint32_t record, bool notify) {
    if (record >= pairsOf_.size() || pairsOf_[record] == 0) return;
    // Keys are collected first because Erase changes the map being walked.
    std::vector<std::pair<uint64_t, uint64_t>> keys;  // (enter serial, key)
    for (auto& [key, p] : pairs_)
        if (p.recordFirst == record || p.recordSecond == record) keys.emplace_back(p.serial, key);
    // Exits go out in the order the pairs entered.
    std::sort(keys.begin(), keys.end());
    for (auto& [serial, key] : keys) {
        Pair& p = pairs_[key];
        if (p.trigger == State::Entered) --enteredCount_;
        if (p.trigger == State::Entered && notify) {
            // The event copies both Refs before Erase destroys the pair.
            exits_.push_back({Kind::Exit, key, p.first, p.second, {}});
        }
        Erase(key);
    }
    // Inside a callback the exits stay queued, and the outer Dispatch or Drop sends them once its
    // current event is finished.
    if (delivering_) return;
    delivering_ = true;
    FlushExits();
    delivering_ = false;
}

void ContactTable::FlushExits() {
    while (!exits_.empty()) {
        // Copied and popped before delivery, since a callback may drop more colliders and append
        // to the queue; the loop sends those too.
        const Event e = exits_.front();
        exits_.pop_front();
        Deliver(e);
    }
}

void ContactTable::Deliver(const Event& e) {
    // A side on its way out is only ever heard leaving. The test is made once per event, so
    // a callback destroying a side in the middle still lets the other side hear the event.
    const Collider* first = e.first.get();
    const Collider* second = e.second.get();
    const bool leaving = !first || !second || first->destroyQueued() || second->destroyQueued();
    if (leaving && e.kind != Kind::Exit) return;
    switch (e.kind) {
        case Kind::Enter: {
            auto it = pairs_.find(e.key);
            // An earlier callback may have dropped the pair. If it was also begun again under the
            // same key, its state is None and its enter waits for the next Dispatch.
            if (it == pairs_.end() || it->second.trigger != State::Queued) return;
            // Set before the callbacks, so a Drop made from inside onTriggerEnter finds the pair
            // entered and queues its exit.
            it->second.trigger = State::Entered;
            it->second.serial = nextSerial_++;
            entered_.push_back({e.key, it->second.serial});
            ++enteredCount_;
            SendTrigger(&TypeInfo::onTriggerEnter, e.first, e.second);
            SendTrigger(&TypeInfo::onTriggerEnter, e.second, e.first);
            return;
        }
        case Kind::Stay:
            SendTrigger(&TypeInfo::onTriggerStay, e.first, e.second);
            SendTrigger(&TypeInfo::onTriggerStay, e.second, e.first);
            return;
        case Kind::Exit:
            SendTrigger(&TypeInfo::onTriggerExit, e.first, e.second);
            SendTrigger(&TypeInfo::onTriggerExit, e.second, e.first);
            return;
        case Kind::Hit: {
            if (!pairs_.count(e.key)) return;
            const ContactPoint& h = e.hit;
            SendHit(e.first, e.second, h.velocityA, h.velocityB, h.point, h.normal);
            SendHit(e.second, e.first, h.velocityB, h.velocityA, h.point, -h.normal);
            return;
        }
    }
}

void ContactTable::Dispatch() {
    if (delivering_) return;
    // Turn this step's fixture changes into pair events.
    std::vector<Event> begins, exits;
    // No game code runs in this loop, so dirty_ cannot grow under it. Only the net result of a
    // step counts: touches going 1, 0, 1 on an entered pair send nothing, and a trigger touch that
    // begins and ends within one step is never reported.
    for (uint64_t key : dirty_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.dirty) continue;
        Pair& p = it->second;
        p.dirty = false;
        if (p.triggerTouches > 0 && p.trigger == State::None) {
            p.trigger = State::Queued;
            begins.push_back({Kind::Enter, key, p.first, p.second, {}});
        } else if (p.triggerTouches == 0 && p.trigger == State::Entered) {
            // Cleared now though the exit is sent last: the pair gets no stay this step, and a
            // Drop during the callbacks cannot send a second exit.
            p.trigger = State::None;
            --enteredCount_;
            exits.push_back({Kind::Exit, key, p.first, p.second, {}});
        }
        if (p.solidTouches > 0 && !p.solidEntered) {
            p.solidEntered = true;
            begins.push_back({Kind::Hit, key, p.first, p.second, p.hit});
        } else if (p.solidTouches == 0) {
            p.solidEntered = false;
        }
        if (p.triggerTouches == 0 && p.solidTouches == 0 && p.trigger == State::None) Erase(key);
    }
    // Emptied before any callback, so touches reported by game code are kept for the next
    // Dispatch.
    dirty_.clear();

    delivering_ = true;
    for (const Event& e : begins) {
        Deliver(e);
        FlushExits();
    }
    // Stays in the order the pairs entered; entries of pairs gone since are skipped.
    if (entered_.size() > 2 * enteredCount_ + 16) {
        // With 10 entered pairs the sweep waits until the list passes 36 entries, so it does not
        // run on every step. erase_if keeps the enter order.
        std::erase_if(entered_, [this](const Entry& en) {
            auto it = pairs_.find(en.key);
            return it == pairs_.end() || it->second.trigger != State::Entered ||
                   it->second.serial != en.serial;
        });
    }
    // Pairs entered just above are already in the list and get their first stay in this same
    // Dispatch.
    const size_t stays = entered_.size();
    for (size_t i = 0; i < stays; ++i) {
        const Entry en = entered_[i];
        auto it = pairs_.find(en.key);
        // A pair that left and entered again has two entries; only the one with the current serial
        // counts, or it would hear two stays.
        if (it == pairs_.end() || it->second.trigger != State::Entered ||
            it->second.serial != en.serial)
            continue;
        Deliver({Kind::Stay, en.key, it->second.first, it->second.second, {}});
        FlushExits();
    }
    for (const Event& e : exits) {
        Deliver(e);
        FlushExits();
    }
    delivering_ = false;
}

size_t ContactTable::enteredTriggerPairs() const { return enteredCount_; }

}  // namespace engine
