#pragma once
// Reveals groups of objects one after another (0.125 s of real time apart) when its panel
// opens. In break-point mode the reveal pauses after a group marked as a break point until
// a continue request (RemoveLastBreakPoint) resumes the newest paused list.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

/// One group of objects revealed together.
struct ChildList {
    static constexpr bool kIsRecord = true;
    std::vector<engine::Ref<engine::Object>> child;
    bool isBreakPoint = false;  ///< The reveal pauses after this group.
    bool activated = false;     ///< Revealed by the break-point-aware step; never cleared.
};

struct Parent {
    static constexpr bool kIsRecord = true;
    std::vector<ChildList> childList;
};

class AnimationPopupList : public engine::Behaviour {
public:
    /// Seconds of real time between two groups.
    static constexpr float kStepTime = 0.125f;

    /// Plain reveal mode; false honours break points and keeps revealed groups. Default true.
    bool onlyAnimationList = true;
    Parent parentList;

    /// Lists waiting at a break point, shared by all lists; the last one resumes first.
    static engine::WorldStatic<std::vector<engine::Ref<AnimationPopupList>>> breakPoints;

    void OnEnable();
    void OnDisable();

    void AddBreakPoint();
    /// Runs the break-point-aware step if this list's object is active in the hierarchy.
    void RemoveBreakPoint();
    /// Resumes the most recently paused list past its break point.
    static void RemoveLastBreakPoint();
    /// RemoveLastBreakPoint for authored buttons, which call methods on an instance.
    void ResumeLast() { RemoveLastBreakPoint(); }

    int index() const { return currentIndex; }

private:
    void ActivateElementOld();
    void ActivateElement();
    void DisableAllChildrenOld();
    void DisableAllChildren();
    void ShowGroup(const ChildList& group) const;
    void StartStepTimer();

    int currentIndex = 0;
};

}  // namespace game
