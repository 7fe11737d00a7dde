#pragma once
// Pointer events on widgets. A press, drag or release goes to the top-most graphic under the
// pointer that catches input (raycastTarget); from that object the event climbs the parents
// to the first object with a behaviour that handles it, and every enabled handler there is
// called. A graphic that handles nothing still keeps the event from what lies under it.
//
// A behaviour receives events by also deriving from the handler interfaces it wants:
//
//   class ButtonClick : public engine::Behaviour, public engine::IPointerDownHandler,
//                       public engine::IPointerClickHandler {
//   public:
//       void OnPointerDown(engine::PointerEventData& e) override;
//       void OnPointerClick(engine::PointerEventData& e) override;
//   };
//
// Behaviour must come first among the bases. Events are delivered in UISystem::BeginFrame,
// right after input is polled and before start steps and physics.

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Object;

/// One pointer's state as events see it. Owned by the UISystem; valid during the call only.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};            ///< Screen pixels, origin bottom-left.
    Vec2 delta{0, 0};               ///< Movement since the previous event of this pointer.
    Vec2 pressPosition{0, 0};       ///< Where the press began.
    /// The graphic's object under the pointer, if any: on a press or release the one the
    /// event was tested against; after a move it is hit-tested when asked (a drag moves the
    /// pointer every frame and hardly anything asks), against the widgets as they stand.
    Object* pointerEnter() const;
    Ref<Object> pointerPress;       ///< The object that took the press (down or click handler).
    Ref<Object> rawPointerPress;    ///< The graphic's object that was pressed.
    Ref<Object> pointerDrag;        ///< The object that takes drag events.
    bool dragging = false;          ///< A drag has begun (moved past the drag threshold).
    bool eligibleForClick = false;  ///< A release over pointerPress will click it.

    /// Sets what pointerEnter() answers until the next SetPointerEnterUnknown (dispatcher).
    void SetPointerEnter(Object* o);
    void SetPointerEnterUnknown();

private:
    Ref<Object> enter_;
    bool enterKnown_ = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    /// Press and release over the same handler object.
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    /// Each frame the pointer moves once a drag has begun.
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
