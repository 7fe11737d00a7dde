#include "game/ui/hint_pointer.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/keep_clear.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui_system.h"
#include "game/boat/ship_changer.h"
#include "game/boat/ship_manager.h"
#include "game/level/level_settings.h"
#include "game/level/tutorial.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kBob = 14;       // pixels, at the canvas's scale of 1
constexpr float kBobRate = 6;    // radians per second
constexpr float kMargin = 0.9f;  // of the arrow's size, kept inside the safe area

// The station the tutorial leads to now: the level's tutorial target (its sell station);
// none once the upgrade hint shows, as the upgrade zone's own marker leads on from there.
engine::Object* TutorialTarget() {
    const Tutorial* hints = Tutorial::scr.get();
    if (hints && Tutorial::IsShowing(hints->upgradeTutorial)) return nullptr;
    const LevelSettings* level = LevelSettings::scr.get();
    return level ? level->tutorialTarget.get() : nullptr;
}

// The nearest changer station that gives the boat another ship type.
engine::Object* NearestChanger() {
    const ShipManager* ships = ShipManager::scr.get();
    if (!ships) return nullptr;
    const Vec3 boat = ships->transform().position();
    engine::Object* best = nullptr;
    float bestDistance = INFINITY;
    for (ShipChanger* c : engine::FindObjectsOfType<ShipChanger>()) {
        // The ship column's buttons carry the same behaviour; only stations are led to.
        if (c->GetComponent<engine::RectTransform>() || c->type == ships->ship) continue;
        const float d = glm::length(c->transform().position() - boat);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c->gameObject();
        }
    }
    return best;
}

}  // namespace

Vec2 HintPointer::Place(Vec3 projected, engine::Vec4 safe, float margin, float& angle,
                        bool& onScreen) {
    const Vec2 lo(safe.x + margin, safe.y + margin);
    const Vec2 hi(safe.x + safe.z - margin, safe.y + safe.w - margin);
    const Vec2 p(projected);
    onScreen = projected.z > 0 && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    if (onScreen) {
        angle = -90;  // straight down onto it
        return p;
    }
    // Off screen: on the edge of the inset area, on the line from its centre to the target
    // (mirrored when the target is behind the camera).
    const Vec2 centre = (lo + hi) * 0.5f;
    Vec2 d = p - centre;
    if (projected.z <= 0) d = -d;
    if (!(glm::length(d) > 1e-4f) || !std::isfinite(d.x) || !std::isfinite(d.y)) d = {0, -1};
    angle = glm::degrees(std::atan2(d.y, d.x));
    const Vec2 half = glm::max(hi - lo, Vec2(0)) * 0.5f;
    const float tx = d.x != 0 ? half.x / std::abs(d.x) : INFINITY;
    const float ty = d.y != 0 ? half.y / std::abs(d.y) : INFINITY;
    return centre + d * std::min(tx, ty);
}

void HintPointer::OnEnable() {
    engine::UISystem* s = engine::UISystem::Ensure();
    if (!s) return;
    listener_ = s->beforeLayout.Add([self = engine::Ref<HintPointer>(this)] {
        if (HintPointer* p = self.get(); p && p->isActiveAndEnabled()) p->Refresh();
    });
}

void HintPointer::Refresh() {
    auto* self = GetComponent<engine::RectTransform>();
    engine::Object* target = leadsTo == Leads::ShipChanger ? NearestChanger() : TutorialTarget();
    const engine::Camera* cam = engine::Camera::main();
    if (!self || !target || !cam) {
        if (engine::Object* a = arrow_.get()) a->SetActive(false);
        return;
    }
    if (!arrow_) {
        engine::Object* o = engine::CreateObject("Pointer");
        o->transform().SetParent(&transform(), false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        auto* image = o->AddComponent<engine::Image>();
        image->sprite = arrowSprite;
        image->raycastTarget = false;
        arrow_ = o;
    }
    engine::Object* a = arrow_.get();
    a->SetActive(true);
    const engine::Canvas* canvas = self->rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const engine::Rect safe = engine::Screen::safeArea();
    float angle = 0;
    const Vec3 projected =
        cam->WorldToScreenPoint(target->transform().position() + Vec3(0, lift, 0));
    Vec2 at = Place(projected, {safe.x, safe.y, safe.width, safe.height}, size * scale * kMargin,
                    angle, onScreen_);
    // Bobs along the way it points: towards the target and back.
    const float t = static_cast<float>(engine::Time::unscaledTime());
    const float bob = kBob * scale * (0.5f + 0.5f * std::sin(t * kBobRate));
    const float r = glm::radians(angle);
    at -= Vec2(std::cos(r), std::sin(r)) * (onScreen_ ? size * scale * 0.6f + bob : bob);
    // Over a target the boat hides (at the dock) it waits just off the boat, still pointing.
    const std::vector<engine::Rect> keepOut = engine::KeepClear::Current();
    at = engine::ScreenFit::Clear(at, Vec2(size * scale), safe, keepOut);
    auto* rt = a->GetComponent<engine::RectTransform>();
    Vec2 local;
    if (rt) {
        const engine::RectTransform::ScreenMapping toSelf = self->screenMapping();
        if (toSelf.ScreenToLocal(at, local)) rt->anchoredPosition = local - toSelf.rect.center();
    }
    if (rt) rt->sizeDelta = {size, size};
    a->transform().SetLocalEulerAngles({0, 0, angle});
}

engine::Object* HintPointer::arrow() const { return arrow_.get(); }

void HintPointer::OnDisable() {
    if (engine::UISystem* s = engine::UISystem::Get()) s->beforeLayout.Remove(listener_);
    listener_ = 0;
    if (engine::Object* a = arrow_.get()) a->SetActive(false);
}

CS_ENUM(HintPointer::Leads, "TutorialTarget", "ShipChanger");

CS_TYPE(HintPointer) {
    CS_FIELD(leadsTo);
    CS_FIELD(arrowSprite);
    CS_FIELD(size);
    CS_FIELD(lift);
}

}  // namespace game
