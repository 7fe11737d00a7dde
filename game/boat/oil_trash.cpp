#include "game/boat/oil_trash.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/paint_change_counter.h"
#include "engine/kits/paintable_surface.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/global_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

constexpr float kClearedAt = 90;  // a slick is gone at 90 %, not 100 %
// Smallest share per unit: 9000 units a slick at most, and a step that still moves the
// percentage at 90 in single precision.
constexpr float kMinSpawnPercentage = 0.01f;

GlobalSettings* Totals() { return GlobalSettings::scr.get(); }

}  // namespace

bool OilTrash::CheckSpawnPercentage() {
    if (spawnPercentage >= kMinSpawnPercentage && std::isfinite(spawnPercentage)) return true;
    if (!reported) {
        reported = true;
        engine::Log::Error("OilTrash on \"" + gameObject().Path() + "\": field spawnPercentage is " +
                           std::to_string(spawnPercentage) +
                           ", must be 0.01 or more; the slick counts as cleared");
    }
    return false;
}

float OilTrash::Painted() const {
    const engine::PaintChangeCounter* c = changeCounter.get();
    return c ? c->ratio() * 100.0f : 0.0f;
}

int32_t OilTrash::UnitsFrom(float from) const {
    // Stepped as Update steps them: a quotient could miss the last unit of a share that does
    // not divide 90, or count one that float steps never reach.
    int32_t units = 0;
    for (float p = from; p < kClearedAt; p += spawnPercentage) ++units;
    return units;
}

float OilTrash::Weight() {
    if (!CheckSpawnPercentage()) return 0;
    return static_cast<float>(UnitsFrom(percentage));
}

std::vector<int32_t> OilTrash::PaintRuns() const {
    const auto* surface = GetComponent<engine::PaintableSurface>();
    return surface ? surface->PaintRuns() : std::vector<int32_t>{};
}

bool OilTrash::Restore(float paidPercentage, int32_t paidUnits, const std::vector<int32_t>& paint) {
    if (!CheckSpawnPercentage() || !(paidPercentage >= 0 && paidPercentage <= 100) || paidUnits < 0 ||
        paidUnits > UnitsFrom(0))
        return false;
    auto* surface = GetComponent<engine::PaintableSurface>();
    if (!surface || !surface->RestorePaint(paint)) return false;
    percentage = paidPercentage;
    paid_ = paidUnits;
    restored_ = true;
    if (GlobalSettings* g = Totals()) g->totalClearedTrash += static_cast<float>(paidUnits);
    return true;
}

void OilTrash::Start() {
    changeCounter = GetComponent<engine::PaintChangeCounter>();
    if (!changeCounter)
        engine::Log::Warning("OilTrash on \"" + gameObject().Path() +
                             "\": no PaintChangeCounter on the slick; it reads as unpainted");
    if (!CheckSpawnPercentage()) {
        // Nothing to pay or count: gone from the start, so the registry keeps it gone.
        percentage = kClearedAt;
        SetEnabled(false);
        gameObject().SetActive(false);
        return;
    }
    // A restored slick goes on from what it had paid, even where the paint was ahead of it.
    if (!restored_) percentage = std::ceil(Painted());
    Invoke("CheckPercentage", 0.5f);
    // Pumped to the end just before the quit, while it was fading out.
    if (percentage >= kClearedAt) StartCoroutine(ClearOil());
}

void OilTrash::CheckPercentage() {
    // Units paid before the check (a level that starts with the oil pumper pays its first
    // at once) stay paid: going back below them would pay them a second time.
    if (!restored_) percentage = std::max(percentage, std::ceil(Painted()));
    if (GlobalSettings* g = Totals()) g->totalTrash += static_cast<float>(paid_) + Weight();
}

void OilTrash::ClearAmount() {
    const float v = Weight();
    if (GlobalSettings* g = Totals()) {
        g->totalTrash += v;
        g->totalClearedTrash += v;
    }
}

void OilTrash::Update() {
    // Halves round to the even neighbour: 88.5 gives 88, 89.5 gives 90.
    const float rounded = std::nearbyint(Painted());
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || rounded < percentage || percentage >= kClearedAt) return;
    if (ships->ship != ShipManager::Ships::OilPumper || !CheckSpawnPercentage()) return;
    // A full tank takes nothing more: what was painted ahead stays on the slick and pays out
    // once the tank has room again.
    if (ships->currentOil >= SA::Data().capacityOil) return;
    if (ships->currentOil < std::numeric_limits<int32_t>::max()) ships->currentOil += 1;
    // One unit of the slick's total, whatever share of the slick it stands for.
    if (GlobalSettings* g = Totals()) g->totalClearedTrash += 1;
    if (paid_ < std::numeric_limits<int32_t>::max()) ++paid_;
    ships->ChangeOilBag();
    percentage += spawnPercentage;
    if (percentage >= kClearedAt) StartCoroutine(ClearOil());
}

engine::Task OilTrash::ClearOil() {
    float elapsedTime = 0;
    const float waitTime = 0.15f;
    engine::MeshRenderer* shown = GetComponent<engine::MeshRenderer>();
    const engine::Ref<engine::MeshRenderer> renderer = shown;
    const float startAlpha = shown ? shown->color.a : 1.0f;
    engine::Color temp = shown ? shown->color : engine::Color{};
    while (elapsedTime < waitTime) {
        temp.a = startAlpha + (0 - startAlpha) * engine::Clamp01(elapsedTime / waitTime);
        if (engine::MeshRenderer* r = renderer.get()) r->color = temp;
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    temp.a = 0;
    if (engine::MeshRenderer* r = renderer.get()) r->color = temp;
    SetEnabled(false);
    gameObject().SetActive(false);
}

CS_TYPE(OilTrash) {
    CS_FIELD(percentage);
    CS_FIELD(spawnPercentage);
    r.Method("CheckPercentage", &OilTrash::CheckPercentage);
    r.Method("ClearAmount", &OilTrash::ClearAmount);
}

}  // namespace game
