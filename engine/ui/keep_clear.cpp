/*
 * Keeps a registry of enabled marks and answers where each one is on screen. Enabling and
 * disabling edit the registry; queries read a cached list of active marks but work out the
 * rectangles afresh each time. A widget that gives way also hooks the event before layout, where
 * Refresh measures it at its home position, asks ScreenFit for a clear spot among the other
 * widgets and shifts it there.
 */
#include "engine/ui/keep_clear.h"

#include "engine/core/handle.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world_static.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

CS_TYPE(KeepClear) {
    CS_FIELD(center);
    CS_FIELD(size);
    CS_FIELD(givesWay);
}

namespace {

struct Marks {
    std::vector<Ref<KeepClear>> all;  // in the order they were enabled
    uint64_t changes = 0;             // rises as marks join or leave

    /// The marks active now with their widget (null for world objects), kept while the
    /// hierarchy and the list stand still: a list is asked for several times a frame.
    struct Live {
        const KeepClear* mark;
        const RectTransform* widget;
    };
    std::vector<Live> live;
    // No list has been built yet: liveChanges starts equal to `changes`, so this value is what
    // makes the first call build one.
    uint64_t liveHierarchy = UINT64_MAX;
    uint64_t liveChanges = 0;

    const std::vector<Live>& Current() {
        const uint64_t hierarchy = HierarchyVersion();
        if (liveHierarchy == hierarchy && liveChanges == changes) return live;
        liveHierarchy = hierarchy;
        liveChanges = changes;
        // Drops marks whose component is gone before the list keeps raw pointers to the rest.
        std::erase_if(all, [](const Ref<KeepClear>& k) { return !k; });
        live.clear();
        for (const auto& ref : all)
            if (const KeepClear* k = ref.get(); k && k->isActiveAndEnabled())
                live.push_back({k, k->GetComponent<RectTransform>()});
        return live;
    }
};

Marks& Registry() {
    static WorldStatic<Marks> r;
    return r.value();
}

}  // namespace

void KeepClear::OnEnable() {
    auto& r = Registry();
    if (std::find(r.all.begin(), r.all.end(), this) == r.all.end()) r.all.emplace_back(this);
    ++r.changes;
    if (!givesWay || !GetComponent<RectTransform>()) return;
    // The callback holds a Ref and checks it on each call, so it does nothing once the component
    // is gone or inactive.
    if (UISystem* s = UISystem::Ensure())
        listener_ = s->beforeLayout.Add([self = Ref<KeepClear>(this)] {
            if (KeepClear* k = self.get(); k && k->isActiveAndEnabled()) k->Refresh();
        });
}

void KeepClear::OnDisable() {
    auto& r = Registry();
    std::erase_if(r.all, [this](const Ref<KeepClear>& k) { return !k || k.get() == this; });
    ++r.changes;
    if (UISystem* s = UISystem::Get(); s && listener_) s->beforeLayout.Remove(listener_);
    listener_ = 0;
}

void KeepClear::Refresh() {
    RectTransform* rt = GetComponent<RectTransform>();
    const Object* up = gameObject().parentObject();
    const RectTransform* parent = up ? up->GetComponent<RectTransform>() : nullptr;
    if (!rt || !parent) return;
    // Home is recorded on the first Refresh that has a parent rect and is not taken again, so a
    // later write to anchoredPosition is replaced on the next pass.
    if (!homeKept_) {
        home_ = rt->anchoredPosition;
        homeKept_ = true;
    }
    // Back to home before measuring, so shifts do not add up: a widget at home x 10 that was
    // pushed to 40 is measured from 10 again, and returns there once the space is free.
    rt->anchoredPosition = home_;
    const Rect r = rt->screenRect();
    const std::vector<Rect> others = Current(true, this);
    const Vec2 at = ScreenFit::Clear(r.center(), r.size(), Screen::safeArea(), others);
    Vec2 from, to;
    // Both points go through the parent's conversion and only their difference is used, which
    // turns a screen shift into the parent's units. If either conversion fails the widget stays at
    // home.
    if (parent->ScreenToLocal(r.center(), from) && parent->ScreenToLocal(at, to))
        rt->anchoredPosition = home_ + (to - from);
}

std::optional<Rect> KeepClear::Project(const CameraView& view, const Mat4& toWorld, Vec3 c,
                                       Vec3 s) {
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sides on x, y and z. With centre (0, 1.5, 1) and size
        // (6, 4, 14), i = 5 gives (3, -0.5, 8).
        const Vec3 corner = c + Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                     i & 4 ? 0.5f : -0.5f) * s;
        const Vec3 p = view.WorldToScreenPoint(Vec3(toWorld * Vec4(corner, 1)));
        // Written as !(z > 0) so that a NaN depth is refused too.
        if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Rect> KeepClear::screenRect() const {
    return ScreenRectOf(GetComponent<RectTransform>());
}

std::optional<Rect> KeepClear::ScreenRectOf(const RectTransform* widget) const {
    if (widget) return widget->screenRect();
    if (!CameraView::HasMain()) return std::nullopt;
    return Project(CameraView::Main(), transform().localToWorldMatrix(), center, size);
}

std::vector<Rect> KeepClear::Current(bool widgetsOnly, const KeepClear* except) {
    const std::vector<Marks::Live>& live = Registry().Current();
    std::vector<Rect> out;
    out.reserve(live.size());
    // Where each one is now: widgets and the camera move between asks.
    for (const Marks::Live& m : live) {
        if (m.mark == except || (widgetsOnly && !m.widget)) continue;
        if (const std::optional<Rect> rect = m.mark->ScreenRectOf(m.widget)) out.push_back(*rect);
    }
    return out;
}

}  // namespace engine
