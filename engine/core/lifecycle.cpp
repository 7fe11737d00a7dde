// Behaviour lifecycle: creation, enable/disable, start, destruction.
#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/world_state.h"

#include <algorithm>

namespace engine {

using WI = WorldInternal;

namespace {
void Call(Behaviour* b, Step s) {
    // A type that doesn't define a step has a null entry here, so callers need not check first.
    if (auto fn = b->type().steps[static_cast<int>(s)]) fn(b);
}
}  // namespace

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Relisting comes before the steps, so OnEnable and OnDisable already see the per-frame lists
    // in their new state.
    WI::Relist(this);
    HierarchyChanged();
    // An inactive object or a behaviour not yet awoken only keeps the flag; Activate reads it when
    // the object becomes active.
    if (!object_->activeInHierarchy() || !awoken_) return;
    if (on)
        WI::EnableBehaviour(this);
    else
        WI::DisableBehaviour(this);
}

void WI::RegisterBehaviour(Behaviour* b) {
    WorldState& s = S();
    // The number is the sort key in Place, so a behaviour switched off and on again returns to its
    // old position among the others.
    b->order_ = s.nextOrder++;
    const TypeInfo& t = b->type();
    if (t.id >= s.byType.size()) s.byType.resize(t.id + 1);
    WorldState::TypeList& list = s.byType[t.id];
    list.type = &t;
    // Before the list grows, drop what has gone since: it stays within twice what lives.
    if (list.live.size() == list.live.capacity())
        std::erase_if(list.live, [](const Ref<Behaviour>& r) { return !r; });
    list.live.emplace_back(b);
    Relist(b);
}

namespace {
// Keeps entries sorted by order. Switching off empties the slot instead of erasing it, so indices
// stay put while a pass runs: with orders 3, 5, 9, turning 5 off mid-pass leaves a gap that 5
// refills if it comes back before the gaps are closed.
void Place(StepList& list, Behaviour* b, uint64_t order, bool on) {
    auto& e = list.entries;
    const auto at =
        std::lower_bound(e.begin(), e.end(), order,
                         [](const StepList::Entry& x, uint64_t o) { return x.order < o; });
    const bool there = at != e.end() && at->order == order;
    if (on) {
        if (there) {
            if (!at->behaviour && list.gaps > 0) --list.gaps;
            at->behaviour = b;
            return;
        }
        // Inserting before the end shifts the entries behind it; an append shifts none, so it is
        // not counted.
        if (at != e.end()) ++list.moves;
        e.insert(at, {order, Ref<Behaviour>(b)});
        return;
    }
    if (!there) return;
    at->behaviour = nullptr;
    ++list.gaps;
    WorldInternal::CloseGaps(list);
}
}  // namespace

// Compares where the behaviour belongs with listed_. Call it after changing enabled_,
// destroyQueued_ or the object's activity; it does nothing if the outcome is the same.
void WI::Relist(Behaviour* b) {
    const bool on = b->enabled_ && b->object_->activeInHierarchy_ && !b->destroyQueued_;
    if (on == b->listed_) return;
    const TypeInfo& t = b->type();
    const bool fixed = t.Defines(Step::FixedUpdate), update = t.Defines(Step::Update),
               late = t.Defines(Step::LateUpdate);
    if (!fixed && !update && !late) return;
    b->listed_ = on;
    WorldState& s = S();
    if (fixed) Place(s.fixedUpdate, b, b->order_, on);
    if (update) Place(s.update, b, b->order_, on);
    if (late) Place(s.lateUpdate, b, b->order_, on);
}

void WI::CloseGaps(StepList& list) {
    // Compacting shifts indices, so it waits until no pass is running and more than a quarter is
    // gaps: of 8 entries, 2 gaps stay and 3 are closed.
    if (list.passes > 0 || list.gaps * 4 <= list.entries.size()) return;
    std::erase_if(list.entries, [](const StepList::Entry& x) { return !x.behaviour; });
    list.gaps = 0;
    ++list.moves;
}

// Only sets flags and lists; no step runs until the caller passes `changed` to Activate or
// Deactivate. Parents are added before their children.
void WI::Propagate(Object* o, bool parentActive, std::vector<Object*>& changed) {
    HierarchyChanged();
    const bool now = parentActive && o->activeSelf_;
    if (now != o->activeInHierarchy_) {
        o->activeInHierarchy_ = now;
        for (auto& b : o->behaviours_) Relist(b.get());
        changed.push_back(o);
    }
    for (auto& c : o->children_) Propagate(c.get(), now, changed);
}

void WI::EnableBehaviour(Behaviour* b) {
    if (b->enabledCalled_ || b->destroyQueued_) return;
    // Set before the call, so a step that toggles its own behaviour can't run OnEnable twice in a
    // row.
    b->enabledCalled_ = true;
    Call(b, Step::OnEnable);
    // Disabling and enabling again before the first start queues it twice; RunPendingStarts skips
    // the second entry through started_.
    if (!b->started_) S().pendingStart.emplace_back(b);
}

// Unlike EnableBehaviour, this ignores destroyQueued_: a behaviour on its way out still gets the
// OnDisable that pairs with its OnEnable.
void WI::DisableBehaviour(Behaviour* b) {
    if (!b->enabledCalled_) return;
    b->enabledCalled_ = false;
    Call(b, Step::OnDisable);
}

void WI::Activate(const std::vector<Object*>& objects) {
    // Flags are already set for the whole subtree, so creation steps see active children.
    for (Object* o : objects) {
        Ref<Object> keep(o);
        // Steps may add behaviours to this object, so the loop goes by index and reads the size
        // again each round.
        for (size_t i = 0; i < o->behaviours_.size(); ++i) {
            if (!keep || !o->activeInHierarchy_) break;
            Behaviour* b = o->behaviours_[i].get();
            if (b->destroyQueued_) continue;
            if (!b->awoken_) {
                // Set first, because AddComponent inside Awake calls Activate on this same object
                // again.
                b->awoken_ = true;
                Call(b, Step::Awake);
                if (!keep || !o->activeInHierarchy_) break;
            }
            if (b->enabled_) EnableBehaviour(b);
        }
    }
}

void WI::Deactivate(const std::vector<Object*>& objects) {
    KillTasksOf(objects);
    for (Object* o : objects) {
        Ref<Object> keep(o);
        for (size_t i = 0; i < o->behaviours_.size(); ++i) {
            // A disable step may destroy the object or activate it again; either ends the round.
            if (!keep || o->activeInHierarchy_) break;
            DisableBehaviour(o->behaviours_[i].get());
        }
    }
}

void WI::RunPendingStarts() {
    WorldState& s = S();
    // Starts may create more behaviours; they join this same pass.
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Behaviour* b = s.pendingStart[i].get();
        // A behaviour that is inactive now loses its place in the queue, but started_ stays false,
        // so the next EnableBehaviour queues it again.
        if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        Call(b, Step::Start);
    }
    s.pendingStart.clear();
}

void WI::TearDown(Object* o) {
    // Disable steps for the whole subtree first, then destroy steps.
    std::vector<Object*> all;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        all.push_back(x);
        // Pushed in reverse so that they pop in sibling order, which makes `all` list parents
        // first, then children from first to last.
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    std::vector<Object*> active;
    for (Object* x : all) {
        x->destroyQueued_ = true;
        if (x->activeInHierarchy_) {
            // Must be cleared before Deactivate, which stops at objects that are still active.
            x->activeInHierarchy_ = false;
            for (auto& b : x->behaviours_) Relist(b.get());
            active.push_back(x);
        }
    }
    HierarchyChanged();  // before any disable step can look
    Deactivate(active);
    // Deactivate covered only the objects that were active; this takes in the inactive ones as
    // well.
    KillTasksOf(all);
    for (Object* x : all) {
        for (auto& b : x->behaviours_) {
            b->destroyQueued_ = true;
            Relist(b.get());
            // OnDestroy pairs with Awake: a behaviour that never woke gets none, and clearing the
            // flag first prevents a second call.
            if (b->awoken_) {
                b->awoken_ = false;
                Call(b.get(), Step::OnDestroy);
            }
        }
    }
}

void WI::RunDestroyQueue() {
    WorldState& s = S();
    // Destroy steps may queue more; loop until nothing is left.
    while (!s.destroyObjects.empty() || !s.destroyBehaviours.empty()) {
        // The batch is moved out because steps may queue more while it is being walked; the outer
        // loop picks those up.
        auto behaviours = std::move(s.destroyBehaviours);
        s.destroyBehaviours.clear();
        for (auto& r : behaviours) {
            Behaviour* b = r.get();
            if (!b) continue;
            Object* o = b->object_;
            DisableBehaviour(b);
            KillTasksOf(b);
            if (b->awoken_) {
                b->awoken_ = false;
                Call(b, Step::OnDestroy);
            }
            auto& list = o->behaviours_;
            // Searched only now, since the steps above may have changed the list. Erasing the
            // entry deletes the behaviour.
            auto it = std::find_if(list.begin(), list.end(), [b](auto& p) { return p.get() == b; });
            if (it != list.end()) list.erase(it);
        }
        auto objects = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (auto& r : objects) {
            Object* o = r.get();
            // Empty when an earlier object of this batch was its ancestor and took it along.
            if (!o) continue;
            TearDown(o);
            if (!r) continue;  // a destroy step removed it already
            std::vector<std::unique_ptr<Object>>* list = nullptr;
            if (o->parent_)
                list = &o->parent_->children_;
            else if (o->scene_)
                list = &o->scene_->roots_;
            if (!list) continue;
            auto it = std::find_if(list->begin(), list->end(),
                                   [o](auto& p) { return p.get() == o; });
            if (it != list->end()) list->erase(it);
        }
    }
}

void Destroy(Object* object) {
    if (!object || object->destroyQueued()) return;
    WorldState& s = WI::S();
    WI::MarkDestroyQueued(object);
    s.destroyObjects.emplace_back(object);
}

void Destroy(Behaviour* behaviour) { WI::QueueDestroy(behaviour); }

void WI::QueueDestroy(Behaviour* b) {
    if (!b || b->destroyQueued_) return;
    b->destroyQueued_ = true;
    Relist(b);
    HierarchyChanged();
    S().destroyBehaviours.emplace_back(b);
}

void WI::AttachChild(Object& parent, std::unique_ptr<Object> child) {
    child->parent_ = &parent;
    // Only roots carry a scene; Object::scene() climbs to the root for it.
    child->scene_ = nullptr;
    parent.children_.push_back(std::move(child));
}

// Marks the whole subtree although only its top enters the queue, so a later Destroy on a child
// returns early.
void WI::MarkDestroyQueued(Object* o) {
    HierarchyChanged();
    o->destroyQueued_ = true;
    for (auto& b : o->behaviours_) {
        b->destroyQueued_ = true;
        Relist(b.get());
    }
    for (auto& c : o->children_) MarkDestroyQueued(c.get());
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0) return Destroy(object);
    // Nothing is marked until the time comes: at time 10 with a delay of 2.5, the object stays in
    // use until 12.5.
    WI::S().delayedDestroys.push_back({Ref<Object>(object), Time::time() + delay});
}

}  // namespace engine
