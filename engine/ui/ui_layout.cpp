#include "engine/ui/ui_layout.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

#include <cmath>
#include <vector>

namespace engine::ui_detail {

Affine Affine::operator*(const Affine& inner) const {
    return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, Apply(inner.origin)};
}

bool Affine::Invert(Affine& out) const {
    const float det = x.x * y.y - y.x * x.y;
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.x = Vec2(y.y, -x.y) * inv;
    out.y = Vec2(-y.x, x.x) * inv;
    out.origin = -(out.x * origin.x + out.y * origin.y);
    return true;
}

RectFrame RootFrame(const Canvas& canvas) {
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float s = canvas.scaleFactor();
    const Vec2 size = screen / s;
    RectFrame f;
    f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    f.toScreen = {{s, 0}, {0, s}, screen * 0.5f};
    f.scale = s;
    return f;
}

namespace {

/// Rotation about z and scale in x, y of the object's transform.
Affine LocalTurnAndScale(const Object& o) {
    const Transform& t = o.transform();
    const Vec3 scale = t.localScale();
    // Most widgets are not turned: no trigonometry for them.
    if (t.localRotation() == Quat(1, 0, 0, 0)) return {{scale.x, 0}, {0, scale.y}, {0, 0}};
    const Vec3 right = t.localRotation() * Vec3(1, 0, 0);
    float angle = std::atan2(right.y, right.x);
    if (!std::isfinite(angle)) angle = 0;
    const Vec2 c(std::cos(angle), std::sin(angle));
    return {c * scale.x, Vec2(-c.y, c.x) * scale.y, {0, 0}};
}

}  // namespace

RectFrame ChildFrame(const RectFrame& parent, const Object& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    return rt ? ChildFrame(parent, *rt, child) : parent;
}

RectFrame ChildFrame(const RectFrame& parent, const RectTransform& rt, const Object& child) {
    RectFrame f;
    PlaceChild(parent, rt, child, f);
    return f;
}

void PlaceChild(const RectFrame& parent, const RectTransform& rt, const Object& child,
                RectFrame& out) {
    const Vec2 pmin = parent.rect.min();
    const Vec2 psize = parent.rect.size();
    const Vec2 aMin = pmin + psize * rt.anchorMin;
    const Vec2 aMax = pmin + psize * rt.anchorMax;
    const Vec2 size = aMax - aMin + rt.sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
    Affine local = LocalTurnAndScale(child);
    local.origin = pivotPos;
    const Affine toScreen = parent.toScreen * local;
    out.rect.x = -size.x * rt.pivot.x;
    out.rect.y = -size.y * rt.pivot.y;
    out.rect.width = size.x;
    out.rect.height = size.y;
    out.toScreen.x = toScreen.x;
    out.toScreen.y = toScreen.y;
    out.toScreen.origin = toScreen.origin;
    out.scale = parent.scale;
}

namespace {

/// The frame of `o`, given the frame `topFrame` of its ancestor `top` (null: the object
/// above the root, an empty rectangle at the screen origin).
RectFrame FrameBelow(const Object& o, const Object* top, const RectFrame& topFrame) {
    if (&o == top) return topFrame;
    const Object* parent = o.parentObject();
    if (!parent) return ChildFrame(topFrame, o);
    return ChildFrame(FrameBelow(*parent, top, topFrame), o);
}

}  // namespace

RectFrame FrameOf(const Object& object) {
    // Asked several times a frame for each widget: no list of the chain on the heap.
    const Canvas* outermost = nullptr;
    for (const Object* o = &object; o; o = o->parentObject())
        if (const Canvas* c = o->GetComponent<Canvas>()) outermost = c;
    if (!outermost) return FrameBelow(object, nullptr, RectFrame{});
    return FrameBelow(object, &outermost->gameObject(), RootFrame(*outermost));
}

}  // namespace engine::ui_detail
