/*
 * Draws two ring images over a point in the world: a dim full one as backing and a coloured one
 * whose radial fill and tint follow the health. Show makes whichever is missing, then projects the
 * point through the main camera onto the canvas, so the ring follows a moving wreck or camera only
 * while Show keeps being called. Hide just deactivates the pair, and the next Show reuses it.
 */
#include "game/ui/wreck_ring.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level/global_settings.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

const engine::Color kBack{0, 0, 0, 0.35f};
const engine::Color kFull{0.45f, 0.9f, 0.35f, 1};
const engine::Color kLow{1.0f, 0.35f, 0.25f, 1};

}  // namespace

// Looked up afresh on each call, from the coin label to its root canvas. A missing link gives
// null, and Show then returns without moving or hiding anything.
engine::RectTransform* WreckRing::Canvas() {
    GlobalSettings* g = GlobalSettings::scr.get();
    engine::Text* money = g ? g->money.get() : nullptr;
    auto* rt = money ? money->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* c = rt ? rt->rootCanvas() : nullptr;
    return c ? c->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Object* WreckRing::Make(const char* name, engine::Color colour, bool filled) {
    engine::RectTransform* canvas = Canvas();
    if (!canvas) return nullptr;
    engine::Object* o = engine::CreateObject(name);
    o->transform().SetParent(&canvas->transform(), false);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {kSize, kSize};
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = "Sprites/Ring";
    image->color = colour;
    image->raycastTarget = false;
    if (filled) {
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Radial360;
        image->fillOrigin = 2;  // from the top, clockwise
    }
    return o;
}

void WreckRing::Show(engine::Vec3 wreckWorld, float health) {
    if (!back_) back_ = Make("WreckRingBack", kBack, false);
    if (!ring_) ring_ = Make("WreckRing", kFull, true);
    engine::RectTransform* canvas = Canvas();
    const engine::Camera* cam = engine::Camera::main();
    if (!canvas || !cam || !back_ || !ring_) return;
    const engine::Vec3 s = cam->WorldToScreenPoint(wreckWorld + engine::Vec3(0, kLift, 0));
    engine::Vec2 local;
    // A point behind the camera can still project to screen coordinates, so depth is tested first.
    // When this is false, local may not hold a usable position, but both rings are deactivated
    // below.
    const bool visible = s.z > 0 && canvas->ScreenToLocal(engine::Vec2(s), local);
    // A NaN or infinite health shows as an empty ring.
    const float h = std::isfinite(health) ? std::clamp(health, 0.0f, 1.0f) : 0.0f;
    for (engine::Object* o : {back_.get(), ring_.get()}) {
        o->SetActive(visible);
        // The rings are anchored to the canvas centre, so their position is measured from there
        // and not from the rect's own origin.
        if (auto* rt = o->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = local - canvas->rect().center();
    }
    if (auto* image = ring_->GetComponent<engine::Image>()) {
        image->fillAmount = h;
        // At h = 0.5 the tint is halfway, about (0.73, 0.63, 0.30).
        image->color = engine::Lerp(kLow, kFull, h);
    }
}

void WreckRing::Hide() {
    // Either reference is null if Hide comes before the first Show.
    for (engine::Object* o : {back_.get(), ring_.get()})
        if (o) o->SetActive(false);
}

// Also false after a Show whose point could not be placed on the canvas.
bool WreckRing::shown() const { return ring_ && ring_->activeSelf(); }

// Hide does not reset the fill, so this keeps the last value shown; it is 0 before the ring
// exists.
float WreckRing::fill() const {
    const auto* image = ring_ ? ring_->GetComponent<engine::Image>() : nullptr;
    return image ? image->fillAmount : 0.0f;
}

CS_TYPE(WreckRing) {}

}  // namespace game
