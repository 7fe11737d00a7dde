/*
 * Walks through parentList one group per timer step, with currentIndex as the position. OnEnable
 * shows the group there and starts a timer, whose callback shows the next group and starts the
 * timer again until the index reaches the end. A halted list starts no timer and waits in the
 * shared breakPoints, where RemoveLastBreakPoint moves it on.
 */
#include "game/ui/animation_popup_list.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/framework/sa.h"

namespace game {

engine::WorldStatic<std::vector<engine::Ref<AnimationPopupList>>> AnimationPopupList::breakPoints;

CS_RECORD(ChildList) {
    CS_FIELD(child);
    CS_FIELD(isBreakPoint);
    CS_FIELD(activated);
}

CS_RECORD(Parent) { CS_FIELD(childList); }

CS_TYPE(AnimationPopupList) {
    CS_FIELD(onlyAnimationList);
    CS_FIELD(parentList);
    r.Method("AddBreakPoint", &AnimationPopupList::AddBreakPoint);
    r.Method("RemoveBreakPoint", &AnimationPopupList::RemoveBreakPoint);
    r.Method("RemoveLastBreakPoint", &AnimationPopupList::ResumeLast);
}

void AnimationPopupList::OnEnable() {
    if (onlyAnimationList)
        ActivateElementOld();
    else
        ActivateElement();
}

void AnimationPopupList::OnDisable() {
    if (onlyAnimationList)
        DisableAllChildrenOld();
    else
        DisableAllChildren();
}

void AnimationPopupList::ShowGroup(const ChildList& group) const {
    for (const engine::Ref<engine::Object>& ref : group.child) {
        engine::Object* o = ref.get();
        // An entry that resolves to null is logged and skipped, so the rest of the group still
        // shows.
        if (!o) {
            engine::Log::Warning("SA: AnimationPopupList - Null Entity");
            continue;
        }
        o->SetActive(true);
    }
}

void AnimationPopupList::StartStepTimer() {
    // The timer runs on this behaviour, so it ends with this object's deactivation.
    StartCoroutine(SA::Timer(kStepTime, [this] { ActivateElement(); }));
}

void AnimationPopupList::ActivateElementOld() {
    const auto& groups = parentList.childList;
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= groups.size()) return;
    ShowGroup(groups[static_cast<size_t>(currentIndex)]);
    ++currentIndex;
    StartStepTimer();
}

void AnimationPopupList::ActivateElement() {
    auto& groups = parentList.childList;
    // With three groups, the timer started after the last one arrives here with index 3, and
    // returning without a new timer ends the chain.
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= groups.size()) return;
    ChildList& group = groups[static_cast<size_t>(currentIndex)];
    group.activated = true;
    ShowGroup(group);
    // The index stays on this group and no timer starts; RemoveLastBreakPoint adds the missing
    // step.
    if (group.isBreakPoint) {
        breakPoints->emplace_back(this);
        engine::Log::Info("ret");
        return;
    }
    ++currentIndex;
    StartStepTimer();
}

void AnimationPopupList::DisableAllChildrenOld() {
    for (const ChildList& group : parentList.childList)
        for (const engine::Ref<engine::Object>& ref : group.child)
            if (engine::Object* o = ref.get()) o->SetActive(false);
    // The next enable replays the reveal from the first group.
    currentIndex = 0;
}

// Leaves currentIndex alone and skips activated groups, so the next enable carries on from the
// index.
void AnimationPopupList::DisableAllChildren() {
    for (const ChildList& group : parentList.childList) {
        if (group.activated) continue;
        for (const engine::Ref<engine::Object>& ref : group.child)
            if (engine::Object* o = ref.get()) o->SetActive(false);
    }
}

void AnimationPopupList::AddBreakPoint() { breakPoints->emplace_back(this); }

// Does not move currentIndex, so RemoveLastBreakPoint advances it first; otherwise the same group
// would show again and halt the list again.
void AnimationPopupList::RemoveBreakPoint() {
    if (gameObject().activeInHierarchy()) ActivateElement();
}

void AnimationPopupList::RemoveLastBreakPoint() {
    std::vector<engine::Ref<AnimationPopupList>>& lists = breakPoints;
    if (lists.empty()) return;
    // Copied: the step below may append to the list.
    const engine::Ref<AnimationPopupList> last = lists.back();
    if (AnimationPopupList* l = last.get()) {
        // A paused list stands on its break point; the index cannot overflow past it.
        if (l->currentIndex < static_cast<int>(l->parentList.childList.size())) ++l->currentIndex;
        l->RemoveBreakPoint();
    }
    // If the next group is a break point too, the step appends the same list again, [A] to [A, A],
    // and this pop leaves [A] waiting.
    lists.pop_back();
}

}  // namespace game
