/*
 * Answers where a widget lies by asking ui_detail::FrameOf for its frame: a rectangle in the
 * widget's own space plus an affine map to screen pixels. Corner, bounds and point queries all
 * push points through that map, and screenMapping copies the frame with its inverse for repeated
 * use. The edge setters write only sizeDelta and anchoredPosition, since the offsets are derived
 * from these and not stored.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

#include <algorithm>

namespace engine {

CS_TYPE(RectTransform) {
    CS_FIELD(anchorMin);
    CS_FIELD(anchorMax);
    CS_FIELD(pivot);
    CS_FIELD(sizeDelta);
    CS_FIELD(anchoredPosition);
}

// Moves the lower-left corner and leaves offsetMax as it was. With size 100, pivot 0.5 and
// position 0, offsetMin is -50; setting -30 gives offset 20, size 80 and position 10, so offsetMax
// stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    // Taken before either field changes, because offsetMin() reads both.
    const Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

Rect RectTransform::rect() const { return ui_detail::FrameOf(gameObject()).rect; }

namespace {

void CornersOf(const ui_detail::RectFrame& f, Vec2 (&corners)[4]) {
    const Vec2 lo = f.rect.min(), hi = f.rect.max();
    corners[0] = f.toScreen.Apply(lo);
    corners[1] = f.toScreen.Apply({lo.x, hi.y});
    corners[2] = f.toScreen.Apply(hi);
    corners[3] = f.toScreen.Apply({hi.x, lo.y});
}

}  // namespace

void RectTransform::GetScreenCorners(Vec2 (&corners)[4]) const {
    CornersOf(ui_detail::FrameOf(gameObject()), corners);
}

Rect RectTransform::screenRect() const { return ScreenBounds(ui_detail::FrameOf(gameObject())); }

Rect RectTransform::ScreenBounds(const ui_detail::RectFrame& frame) {
    Vec2 c[4];
    CornersOf(frame, c);
    // Rotation or a negative scale can make any corner the extreme one, so all four take part.
    const Vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const Vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    return ui_detail::FrameOf(gameObject()).toScreen.Apply(local);
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    return screenMapping().ScreenToLocal(screen, local);
}

RectTransform::ScreenMapping RectTransform::screenMapping() const {
    const ui_detail::RectFrame f = ui_detail::FrameOf(gameObject());
    ScreenMapping m;
    m.rect = f.rect;
    m.toScreenX_ = f.toScreen.x;
    m.toScreenY_ = f.toScreen.y;
    m.toScreenOrigin_ = f.toScreen.origin;
    ui_detail::Affine inv;
    // A map that cannot be inverted still leaves with its rectangle and forward half filled in:
    // LocalToScreen works, while ScreenToLocal returns false and does not touch its output.
    if (!f.toScreen.Invert(inv)) return m;
    m.invertible_ = true;
    m.x_ = inv.x;
    m.y_ = inv.y;
    m.origin_ = inv.origin;
    return m;
}

bool RectTransform::ScreenMapping::ScreenToLocal(Vec2 screen, Vec2& local) const {
    if (!invertible_) return false;
    local = ui_detail::Affine{x_, y_, origin_}.Apply(screen);
    return true;
}

Vec2 RectTransform::ScreenMapping::LocalToScreen(Vec2 local) const {
    return ui_detail::Affine{toScreenX_, toScreenY_, toScreenOrigin_}.Apply(local);
}

Canvas* RectTransform::rootCanvas() const { return ui_detail::OutermostCanvas(gameObject()); }

}  // namespace engine
