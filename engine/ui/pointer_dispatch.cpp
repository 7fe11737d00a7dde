#include "engine/ui/pointer_dispatch.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <vector>

namespace engine {

Object* PointerEventData::pointerEnter() const {
    if (enterKnown_) return enter_.get();
    UISystem* ui = UISystem::Get();
    return ui ? ui->Raycast(position) : nullptr;
}

void PointerEventData::SetPointerEnter(Object* o) {
    enter_ = o;
    enterKnown_ = true;
}

void PointerEventData::SetPointerEnterUnknown() {
    enter_ = nullptr;
    enterKnown_ = false;
}

}  // namespace engine

namespace engine::ui_detail {

namespace {

template <class H>
bool HandlesOn(const Object& o) {
    for (const auto& b : o.behaviours())
        if (!b->destroyQueued() && b->isActiveAndEnabled() && ComponentAs<H>(b.get()))
            return true;
    return false;
}

/// The first object from `start` up through its parents that handles H, or null.
template <class H>
Object* FindHandler(Object* start) {
    for (Object* o = start; o; o = o->parentObject())
        if (HandlesOn<H>(*o)) return o;
    return nullptr;
}

template <class H>
struct Target {
    Ref<Behaviour> behaviour;
    H* handler = nullptr;
};

/// The behaviours on `o` that handle H, with the handler pointer each converts to.
template <class H>
void ListHandlers(const Object& o, std::vector<Target<H>>& out) {
    out.clear();
    for (const auto& b : o.behaviours())
        if (H* h = ComponentAs<H>(b.get())) out.push_back({Ref<Behaviour>(b.get()), h});
}

/// The last list of each handler kind: a drag sends the same object the same events every
/// frame. Which behaviours an object has (and their destroy marks) moves the hierarchy
/// version, so the list holds while the version and the object do.
template <class H>
struct KeptHandlers {
    const Object* object = nullptr;
    uint64_t hierarchy = 0;
    bool listed = false;
    bool inUse = false;  // a handler's call sent another event of this kind
    std::vector<Target<H>> targets;
};

/// Calls every enabled H on `o`; true if any ran. Handlers may destroy or deactivate
/// anything, so the list is taken first and each is checked again before its call. A
/// handler that is a second base beside Behaviour costs a dynamic_cast to reach, so the
/// pointer found while listing is the one called (the same while its behaviour lives).
template <class H, class F>
bool Execute(Object* o, F&& call) {
    if (!o || o->destroyQueued()) return false;
    thread_local KeptHandlers<H> kept;
    std::vector<Target<H>> own;
    std::vector<Target<H>>* targets = &own;
    const bool useKept = !kept.inUse;
    if (useKept) {
        const uint64_t version = HierarchyVersion();
        if (!kept.listed || kept.object != o || kept.hierarchy != version) {
            ListHandlers(*o, kept.targets);
            kept.object = o;
            kept.hierarchy = version;
            kept.listed = true;
        }
        targets = &kept.targets;
        kept.inUse = true;
    } else {
        ListHandlers(*o, own);
    }
    bool ran = false;
    for (const Target<H>& t : *targets) {
        Behaviour* b = t.behaviour.get();
        if (!b || b->destroyQueued() || !b->isActiveAndEnabled()) continue;
        call(*t.handler);
        ran = true;
    }
    if (useKept) kept.inUse = false;
    return ran;
}

}  // namespace

void PointerDispatcher::Process(const std::vector<Pointer>& pointers, float dragThreshold,
                                const RaycastFn& raycast, const PressFn& onPress, bool& handled) {
    raycast_ = &raycast;
    handled_ = &handled;
    // Forgets pointers absent from this list, so an id used again later does not pick up old
    // state.
    std::erase_if(tracks_, [&](const auto& t) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [&](const Pointer& p) { return p.id == t.first; });
    });
    for (const Pointer& p : pointers) {
        auto it = tracks_.find(p.id);
        if (p.pressed) {
            it = tracks_.insert_or_assign(p.id, PointerEventData{}).first;
            it->second.pointerId = p.id;
            onPress(raycast(p.pressPosition));
            Press(it->second, p.pressPosition);
        }
        // Without an earlier press there is no entry, so plain hovering calls no handler.
        if (it == tracks_.end()) continue;
        if (p.position != it->second.position) Move(it->second, p.position, dragThreshold);
        if (p.released) {
            Release(it->second, p.position);
            tracks_.erase(it);
        }
    }
    raycast_ = nullptr;
    handled_ = nullptr;
}

void PointerDispatcher::Press(PointerEventData& e, Vec2 at) {
    e.position = at;
    e.pressPosition = at;
    e.delta = {0, 0};
    e.dragging = false;
    e.eligibleForClick = true;
    Object* current = (*raycast_)(at);
    e.SetPointerEnter(current);
    e.rawPointerPress = current;
    Object* pressed = FindHandler<IPointerDownHandler>(current);
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(current);
    e.pointerPress = pressed;
    e.pointerDrag = FindHandler<IDragHandler>(current);
    if (Execute<IPointerDownHandler>(pressed, [&](auto& h) { h.OnPointerDown(e); }))
        *handled_ = true;
}

void PointerDispatcher::Move(PointerEventData& e, Vec2 to, float dragThreshold) {
    e.delta = to - e.position;
    e.position = to;
    // Nothing here needs what is under the pointer: it is found only if a handler asks.
    e.SetPointerEnterUnknown();
    Object* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging && glm::length(to - e.pressPosition) >= dragThreshold) {
        e.dragging = true;
        if (Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); })) *handled_ = true;
        // A drag taken by another object than the press cancels the press.
        if (Object* press = e.pointerPress.get(); press && press != drag) {
            if (Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); }))
                *handled_ = true;
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    if (e.dragging && Execute<IDragHandler>(e.pointerDrag.get(), [&](auto& h) { h.OnDrag(e); }))
        *handled_ = true;
}

void PointerDispatcher::Release(PointerEventData& e, Vec2 at) {
    e.position = at;
    Object* current = (*raycast_)(at);
    e.SetPointerEnter(current);
    Object* press = e.pointerPress.get();
    Object* clickHandler = FindHandler<IPointerClickHandler>(current);
    if (Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); })) *handled_ = true;
    if (press && e.eligibleForClick && press == clickHandler) {
        if (Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(e); }))
            *handled_ = true;
    }
    if (e.dragging) {
        if (Execute<IEndDragHandler>(e.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(e); }))
            *handled_ = true;
    }
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
}

}  // namespace engine::ui_detail
