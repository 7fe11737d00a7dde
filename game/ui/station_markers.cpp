/*
 * Keeps one icon per station and places it over the station's point on screen before each UI
 * layout. Gather, at most once a second, pairs stations with icons; Find caches the components of
 * those pairs; Refresh then projects, shows or hides them. The hierarchy version tells the first
 * two when their results are out of date, so they must run in that order.
 */
#include "game/ui/station_markers.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/keep_clear.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui_system.h"
#include "game/boat/ship_changer.h"
#include "game/economy/log_sell.h"
#include "game/economy/metal_sell.h"
#include "game/economy/plastic_sell.h"
#include "game/economy/upgrade_zone.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace game {

CS_TYPE(StationMarkers) {
    CS_FIELD(sellSprite);
    CS_FIELD(upgradeSprite);
    CS_FIELD(changerSprite);
    CS_FIELD(size);
    CS_FIELD(height);
}

namespace {
constexpr double kGatherSeconds = 1;
}  // namespace

void StationMarkers::OnEnable() {
    engine::UISystem* s = engine::UISystem::Ensure();
    if (!s) return;
    // Far in the past, so the first refresh gathers at once instead of waiting out the interval.
    lastGather_ = -1e9;
    // The listener holds a Ref, not a bare pointer, so a call arriving after this component is
    // gone does nothing.
    listener_ = s->beforeLayout.Add([self = engine::Ref<StationMarkers>(this)] {
        if (StationMarkers* m = self.get(); m && m->isActiveAndEnabled()) m->Refresh();
    });
}

void StationMarkers::OnDisable() {
    if (engine::UISystem* s = engine::UISystem::Get()) s->beforeLayout.Remove(listener_);
    listener_ = 0;
}

// An empty sprite means no icon for that kind of station. A station already in the list keeps its
// first icon, so repeated gathers add no duplicates, and an object with two station behaviours
// gets the icon of the kind gathered first.
void StationMarkers::Add(engine::Object& station, const std::string& sprite) {
    if (sprite.empty()) return;
    for (const Marker& m : markers_)
        if (m.station.get() == &station) return;
    engine::Object* o = engine::CreateObject("Marker");
    o->transform().SetParent(&transform(), false);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // Anchored to the middle of the area, which is why Refresh gives positions relative to the
    // rect's centre.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {size, size};
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = sprite;
    // Presses go through the icon to whatever lies beneath it.
    image->raycastTarget = false;
    markers_.push_back({&station, o});
}

void StationMarkers::Gather() {
    // Which stations there are, and which have icons, changes only with the hierarchy.
    const unsigned sprites = (sellSprite.empty() ? 0u : 1u) | (upgradeSprite.empty() ? 0u : 2u) |
                             (changerSprite.empty() ? 0u : 4u);
    if (gatheredHierarchy_ == engine::HierarchyVersion() && gatheredSprites_ == sprites) return;
    // Must come before the adds: a station whose icon was destroyed would otherwise still count as
    // having one.
    std::erase_if(markers_, [](const Marker& m) { return !m.station || !m.icon; });
    for (auto* s : engine::FindObjectsOfType<PlasticSell>()) Add(s->gameObject(), sellSprite);
    for (auto* s : engine::FindObjectsOfType<MetalSell>()) Add(s->gameObject(), sellSprite);
    for (auto* s : engine::FindObjectsOfType<LogSell>()) Add(s->gameObject(), sellSprite);
    for (auto* s : engine::FindObjectsOfType<UpgradeZone>()) Add(s->gameObject(), upgradeSprite);
    for (auto* s : engine::FindObjectsOfType<ShipChanger>())
        // The changer canvas's buttons carry the same behaviour; only stations get icons.
        if (!s->GetComponent<engine::RectTransform>()) Add(s->gameObject(), changerSprite);
    // Read again after the adds, because creating icons changes the hierarchy too; the earlier
    // version would make the next gather repeat the work.
    gatheredHierarchy_ = engine::HierarchyVersion();
    gatheredSprites_ = sprites;
    // Forces Find to run. Its size check alone would miss one marker dropped and another added.
    foundHierarchy_ = UINT64_MAX;
}

// The cached pointers are bare ones, so they are looked up again whenever the hierarchy version
// moves.
void StationMarkers::Find() {
    if (foundHierarchy_ == engine::HierarchyVersion() && found_.size() == markers_.size()) return;
    foundHierarchy_ = engine::HierarchyVersion();
    area_ = GetComponent<engine::RectTransform>();
    found_.clear();
    for (const Marker& m : markers_) {
        Found f{m.station.get(), m.icon.get(), nullptr, nullptr};
        if (f.station) f.volume = f.station->GetComponent<engine::Collider>();
        if (f.icon) f.place = f.icon->GetComponent<engine::RectTransform>();
        found_.push_back(f);
    }
}

void StationMarkers::Refresh() {
    // Unscaled time keeps gathering going while the time scale is 0.
    const double now = engine::Time::unscaledTime();
    if (now - lastGather_ >= kGatherSeconds) {
        lastGather_ = now;
        Gather();
    }
    // Showing and hiding icons below changes the hierarchy, but none of what was found.
    Find();
    shown_ = 0;
    const engine::RectTransform* area = area_;
    const bool camera = engine::CameraView::HasMain();
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    const engine::Canvas* canvas = area ? area->rootCanvas() : nullptr;
    // Canvas units to pixels: a size of 80 at a scale factor of 1.5 makes 120.
    const engine::Vec2 iconSize = engine::Vec2(size) * (canvas ? canvas->scaleFactor() : 1.0f);
    const engine::Rect safe = engine::Screen::safeArea();
    // Worked out only once an icon is on screen: most frames often show none.
    std::optional<std::vector<engine::Rect>> keepOut;
    // The icons are the area's children and place nothing above it.
    const engine::RectTransform::ScreenMapping toArea =
        area ? area->screenMapping() : engine::RectTransform::ScreenMapping{};
    for (const Found& m : found_) {
        engine::Object* icon = m.icon;
        const engine::Object* station = m.station;
        if (!icon) continue;
        // A station whose trigger volume is off (the first level's upgrade zone before the
        // sell tutorial wakes it) does nothing yet, so it is not pointed out either.
        const engine::Collider* volume = m.volume;
        // A station with no collider counts as switched on.
        bool show = area && camera && station && station->activeInHierarchy() && (!volume || volume->enabled());
        engine::Vec2 local{0, 0};
        if (show) {
            const engine::Vec3 p = engine::CameraView::Main().WorldToScreenPoint(
                station->transform().position() + engine::Vec3(0, height, 0));
            // A point behind the camera can still project to coordinates inside the screen, so
            // depth is tested as well.
            show = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
            if (show && !keepOut) keepOut = engine::KeepClear::Current();
            // The clear spot is found in pixels, then mapped into the area; if the mapping fails,
            // the icon is hidden.
            show = show && toArea.ScreenToLocal(
                               engine::ScreenFit::Clear(engine::Vec2(p), iconSize, safe, *keepOut),
                               local);
        }
        // Switched only on a difference, since each switch changes the hierarchy version and would
        // make Find search again.
        if (icon->activeSelf() != show) icon->SetActive(show);
        if (!show) continue;
        ++shown_;
        // From the area's local origin to its centre: in a rect spanning -300 to 100, whose centre
        // is -100, a local x of 50 becomes 150.
        if (m.place) m.place->anchoredPosition = local - toArea.rect.center();
    }
}

}  // namespace game
