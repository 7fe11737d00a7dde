/*
 * Projects the active targets to the screen before each layout and shows an arrow or a box for
 * those that want one. Refresh drives the rest: EdgePoint moves an off-screen point towards the
 * border, Fit shifts the piece into the free area, and Take hands out a child image from one of
 * two pools. Counters that start at zero in each Refresh tell how much of a pool is in use, and
 * HideFrom deactivates the remainder. OnEnable hooks Refresh to the interface system and OnDisable
 * unhooks it.
 */
#include "engine/kits/off_screen_indicator.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/off_screen_target.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/keep_clear.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

CS_TYPE(OffScreenIndicator) {
    CS_FIELD(screenBoundOffset);
    CS_FIELD(arrowSprite);
    CS_FIELD(boxSprite);
    CS_FIELD(arrowSize);
    CS_FIELD(boxSize);
}

Vec2 OffScreenIndicator::EdgePoint(Vec3 projected, Vec2 screenSize, float boundOffset,
                                   float& angle) {
    const Vec2 centre = screenSize * 0.5f;
    Vec2 d = Vec2(projected) - centre;
    // Behind the camera the projection is mirrored through the centre.
    if (projected.z < 0) d = -d;
    // At the exact centre there is no direction, and zero times infinity below would give NaN, so
    // the arrow points straight down. The negated test also catches a NaN length.
    if (!(glm::length(d) > 1e-4f)) d = {0, -1};
    angle = glm::degrees(std::atan2(d.y, d.x));
    if (angle <= -180) angle += 360;  // -0 from the mirroring would read as -180
    // A clamp would let NaN through, so a non-finite offset becomes 0.9 instead.
    const float offset = std::isfinite(boundOffset) ? std::clamp(boundOffset, 0.0f, 1.0f) : 0.9f;
    const Vec2 bound = centre * offset;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The ray from the centre meets the left or right bound at tx and the top or bottom bound at
    // ty; the smaller wins. On a 1920 x 1080 screen at 0.9, bound is (864, 486); d = (1000, 200)
    // gives tx 0.864 and ty 2.43, so the point is (1824, 712.8).
    const float tx = d.x != 0 ? bound.x / std::abs(d.x) : kInf;
    const float ty = d.y != 0 ? bound.y / std::abs(d.y) : kInf;
    return centre + d * std::min(tx, ty);
}

Vec2 OffScreenIndicator::Fit(Vec2 at, Vec2 size, float angle, const Rect& safe,
                             std::span<const Rect> keepOut) {
    // The turned picture's bounds, so a diagonal arrow's corners stay on screen too.
    const float r = std::isfinite(angle) ? glm::radians(angle) : 0.0f;
    // A 60 x 60 arrow turned by 45 degrees needs about 84.9 pixels each way.
    const float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    const Vec2 bounds(c * size.x + s * size.y, s * size.x + c * size.y);
    return ScreenFit::Clear(at, bounds, safe, keepOut);
}

void OffScreenIndicator::OnEnable() {
    UISystem* s = UISystem::Ensure();
    if (!s) return;
    // The handle reads as null once the component is destroyed, so a listener left behind does
    // nothing.
    listener_ = s->beforeLayout.Add([self = Ref<OffScreenIndicator>(this)] {
        if (OffScreenIndicator* i = self.get(); i && i->isActiveAndEnabled()) i->Refresh();
    });
}

void OffScreenIndicator::OnDisable() {
    if (UISystem* s = UISystem::Get()) s->beforeLayout.Remove(listener_);
    listener_ = 0;
    shown_.clear();
    HideFrom(true, 0);
    HideFrom(false, 0);
}

Object* OffScreenIndicator::Take(bool arrow, size_t& used) {
    auto& pool = arrow ? arrows_ : boxes_;
    // Destroyed pieces must go first, since the slot picked below is dereferenced without a check.
    std::erase_if(pool, [](const Ref<Object>& o) { return !o; });
    if (used == pool.size()) {
        Object* o = CreateObject(arrow ? "Arrow" : "Box");
        o->transform().SetParent(&transform(), false);
        auto* rt = o->AddComponent<RectTransform>();
        // Anchored at the parent's middle, so Refresh can place the piece by its offset from the
        // area's centre.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        o->AddComponent<Image>()->raycastTarget = false;
        pool.emplace_back(o);
    }
    Object* o = pool[used++].get();
    if (!o->activeSelf()) o->SetActive(true);
    return o;
}

void OffScreenIndicator::HideFrom(bool arrow, size_t used) {
    auto& pool = arrow ? arrows_ : boxes_;
    for (size_t i = used; i < pool.size(); ++i)
        if (Object* o = pool[i].get(); o && o->activeSelf()) o->SetActive(false);
}

void OffScreenIndicator::Refresh() {
    shown_.clear();
    size_t arrowsUsed = 0, boxesUsed = 0;
    const RectTransform* area = GetComponent<RectTransform>();
    if (area && CameraView::HasMain()) {
        const CameraView& camera = CameraView::Main();
        const Vec2 screen(static_cast<float>(Screen::width()),
                          static_cast<float>(Screen::height()));
        const Vec2 centre = area->rect().center();
        const Canvas* canvas = area->rootCanvas();
        // The sizes are in canvas units while Fit works in pixels; sizeDelta below takes them
        // unscaled.
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const Rect safe = Screen::safeArea();
        const std::vector<Rect> keepOut = KeepClear::Current();
        for (OffScreenTarget* t : OffScreenTarget::Active()) {
            const Vec3 p = camera.WorldToScreenPoint(t->transform().position());
            Shown s;
            s.target = t;
            s.screenPosition = Vec2(p);
            const bool onScreen =
                p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
            if (onScreen && !t->needBoxIndicator) continue;
            if (!onScreen && !t->needArrowIndicator) continue;
            s.arrow = !onScreen;
            if (s.arrow) s.screenPosition = EdgePoint(p, screen, screenBoundOffset, s.angle);
            s.screenPosition = Fit(s.screenPosition, (s.arrow ? arrowSize : boxSize) * scale,
                                   s.arrow ? s.angle : 0, safe, keepOut);
            Object* o = Take(s.arrow, s.arrow ? arrowsUsed : boxesUsed);
            auto* rt = o->GetComponent<RectTransform>();
            Vec2 local;
            if (rt && area->ScreenToLocal(s.screenPosition, local))
                rt->anchoredPosition = local - centre;
            if (rt) rt->sizeDelta = s.arrow ? arrowSize : boxSize;
            o->transform().SetLocalEulerAngles({0, 0, s.angle});
            if (auto* image = o->GetComponent<Image>()) {
                image->sprite = s.arrow ? arrowSprite : boxSprite;
                image->color = t->targetColor;
            }
            s.object = o;
            shown_.push_back(std::move(s));
        }
    }
    // Without an area or a main camera both counts are still 0, so the whole of both pools is
    // hidden.
    HideFrom(true, arrowsUsed);
    HideFrom(false, boxesUsed);
}

}  // namespace engine
