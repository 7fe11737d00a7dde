#pragma once
// Private to engine/ui: turns the pointers of the input state into press, drag, release
// and click events on widgets, one state per pointer id.

#include "engine/core/input.h"
#include "engine/ui/pointer_events.h"

#include <functional>
#include <map>
#include <vector>

namespace engine::ui_detail {

class PointerDispatcher {
public:
    /// Finds the object of the top-most widget catching input at a screen point.
    using RaycastFn = std::function<Object*(Vec2)>;
    /// Told before a press is delivered, with the object pressed (may be null).
    using PressFn = std::function<void(Object*)>;

    /// Handles this frame's pointers. `handled` is set when any handler ran (the hierarchy
    /// may have changed).
    void Process(const std::vector<Pointer>& pointers, float dragThreshold,
                 const RaycastFn& raycast, const PressFn& onPress, bool& handled);

private:
    void Press(PointerEventData& e, Vec2 at);
    void Move(PointerEventData& e, Vec2 to, float dragThreshold);
    void Release(PointerEventData& e, Vec2 at);

    std::map<int, PointerEventData> tracks_;
    const RaycastFn* raycast_ = nullptr;
    bool* handled_ = nullptr;
};

}  // namespace engine::ui_detail
