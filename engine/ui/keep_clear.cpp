#include "engine/ui/keep_clear.h"

#include "engine/core/handle.h"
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

namespace engine {

CS_TYPE(KeepClear) {
    CS_FIELD(center);
    CS_FIELD(size);
    CS_FIELD(givesWay);
}

namespace {
std::vector<Ref<KeepClear>>& Registry() {
    static WorldStatic<std::vector<Ref<KeepClear>>> r;
    return r.value();
}
}  // namespace

void KeepClear::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.emplace_back(this);
    if (!givesWay || !GetComponent<RectTransform>()) return;
    if (UISystem* s = UISystem::Ensure())
        listener_ = s->beforeLayout.Add([self = Ref<KeepClear>(this)] {
            if (KeepClear* k = self.get(); k && k->isActiveAndEnabled()) k->Refresh();
        });
}

void KeepClear::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<KeepClear>& k) { return !k || k.get() == this; });
    if (UISystem* s = UISystem::Get(); s && listener_) s->beforeLayout.Remove(listener_);
    listener_ = 0;
}

void KeepClear::Refresh() {
    RectTransform* rt = GetComponent<RectTransform>();
    const Object* up = gameObject().parentObject();
    const RectTransform* parent = up ? up->GetComponent<RectTransform>() : nullptr;
    if (!rt || !parent) return;
    if (!homeKept_) {
        home_ = rt->anchoredPosition;
        homeKept_ = true;
    }
    rt->anchoredPosition = home_;
    const Rect r = rt->screenRect();
    const std::vector<Rect> others = Current(true, this);
    const Vec2 at = ScreenFit::Clear(r.center(), r.size(), Screen::safeArea(), others);
    Vec2 from, to;
    if (parent->ScreenToLocal(r.center(), from) && parent->ScreenToLocal(at, to))
        rt->anchoredPosition = home_ + (to - from);
}

std::optional<Rect> KeepClear::Project(const CameraView& view, const Mat4& toWorld, Vec3 c,
                                       Vec3 s) {
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = c + Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                     i & 4 ? 0.5f : -0.5f) * s;
        const Vec3 p = view.WorldToScreenPoint(Vec3(toWorld * Vec4(corner, 1)));
        if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Rect> KeepClear::screenRect() const {
    if (const RectTransform* rt = GetComponent<RectTransform>()) return rt->screenRect();
    if (!CameraView::HasMain()) return std::nullopt;
    return Project(CameraView::Main(), transform().localToWorldMatrix(), center, size);
}

std::vector<Rect> KeepClear::Current(bool widgetsOnly, const KeepClear* except) {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<KeepClear>& k) { return !k; });
    std::vector<Rect> out;
    out.reserve(r.size());
    for (const auto& ref : r) {
        // Every use of a reference looks its target up: once each here, several times a frame.
        const KeepClear* k = ref.get();
        if (k && k != except && k->isActiveAndEnabled() &&
            (!widgetsOnly || k->GetComponent<RectTransform>()))
            if (const std::optional<Rect> rect = k->screenRect()) out.push_back(*rect);
    }
    return out;
}

}  // namespace engine
