#pragma once
// Private to engine/ui: the rectangle and screen mapping of widgets, worked out from the
// root canvas down. Shared by RectTransform's queries and the UISystem's per-frame pass.

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {
class Canvas;
class Object;
class RectTransform;
}  // namespace engine

namespace engine::ui_detail {

/// A 2D affine map: p -> origin + x * p.x + y * p.y.
struct Affine {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    Vec2 Apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine operator*(const Affine& inner) const;
    /// False when the map squashes the plane (a zero scale).
    bool Invert(Affine& out) const;
};

/// Where a widget is: its rectangle in its own space (origin at its pivot, canvas units)
/// and the map from that space to screen pixels.
struct RectFrame {
    Rect rect;
    Affine toScreen;
    float scale = 1;  ///< The root canvas's scale factor.
};

/// The screen-filling frame of a root canvas.
RectFrame RootFrame(const Canvas& canvas);
/// The frame of `child` inside its parent's frame (a pass-through without RectTransform).
RectFrame ChildFrame(const RectFrame& parent, const Object& child);
/// The same for a child whose RectTransform is already known.
RectFrame ChildFrame(const RectFrame& parent, const RectTransform& rt, const Object& child);
/// The same, written into `out` (which may not be `parent`): the per-frame pass lays out
/// every widget, and a returned frame copied out of the stack stalls the copy.
void PlaceChild(const RectFrame& parent, const RectTransform& rt, const Object& child,
                RectFrame& out);
/// The frame of any object, from its outermost canvas down. Outside any canvas the top
/// object is placed in an empty rectangle at the screen origin.
RectFrame FrameOf(const Object& object);
/// The canvas nearest the root at or above `object`, or null.
Canvas* OutermostCanvas(const Object& object);

}  // namespace engine::ui_detail
