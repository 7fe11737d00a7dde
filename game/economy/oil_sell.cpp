/*
 * Runs an oil sale as coroutines that share this object's fields. OnTriggerStay moves the cargo
 * count into oilAmount, then starts SellOil for the fills and the pay, and TakeDyeFromPuddle(true)
 * for the hose. SellOil starts TakeDyeFromPuddle(false) once it has paid, so the hose outlasts the
 * transfer. Between the two, Update slides the size keys along the tube for as long as
 * isLiquidSpline is set. Managers and hose parts are looked up again or held in a Ref across every
 * wait, because they may go away while a coroutine sleeps.
 */
#include "game/economy/oil_sell.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/spline.h"
#include "engine/kits/tube_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/economy/cargo_sale.h"
#include "game/economy/truck_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/services/game_events.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

using engine::Vec3;

constexpr int32_t kCoinsPerUnit = 10;
constexpr float kTransferTime = 1;  // seconds from bag to truck
constexpr double kHoseDelay = 0.05;
constexpr int kHosePoints = 5;
const Vec3 kUp{0, 1, 0};

int OilTruck() { return TruckIndex(ShipKindSoldAt("OilSell")); }

int32_t CapacityOil() {
    return SA::Data().capacityOil;
}

// Shapes 0 and 1 are driven as opposites that add up to 100: a fill of 30 gives weights 30 and 70.
// Empty pieces and pieces without a skinned mesh are skipped.
void SetBag(const ShipManager& ships, float fill) {
    for (const engine::Ref<engine::Object>& piece : ships.oilBagPieces) {
        if (!piece) continue;
        auto* mesh = piece->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        if (!mesh) continue;
        mesh->SetBlendShapeWeight(0, fill);
        mesh->SetBlendShapeWeight(1, 100 - fill);
    }
}

// Keeps the fraction, so 1.02 becomes 0.02 and exactly 1 becomes 0. fmod keeps the sign, so the
// result lies in 0..1 only for input that is not negative.
double Wrap(double v) { return std::fmod(v, 1.0); }

}  // namespace

void OilSell::Start() {
    engine::Spline* path = comp.get();
    if (!path) {
        engine::Log::Warning("OilSell on \"" + gameObject().Path() +
                             "\": field comp is empty; no hose is drawn");
        return;
    }
    // The points are set in world space, so the spline must not hang under a parent whose movement
    // would carry them along.
    path->transform().SetParent(nullptr, true);
    if (path->points.size() < kHosePoints) path->points.resize(kHosePoints, Vec3(0));
    path->RebuildImmediate();
    // Reached only when comp is set; otherwise both key indices stay at -1 and KeyReady turns
    // every key operation into a no-op.
    SetSizeKeys();
}

void OilSell::Update() { StartSizing(); }

void OilSell::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const ShipKind& kind = ShipKindSoldAt("OilSell");
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || ships->*kind.cargo <= 0 || !CargoSale::BoatStopped()) return;
    if (ships->ship != kind.ship) return;
    // The load is copied before the counter is zeroed. This trigger call repeats while the boat
    // stays inside, and the zero is what stops the next call from selling the same load again.
    oilAmount = ships->*kind.cargo;
    ships->*kind.cargo = 0;
    GameEvent::Sold(kind.sellSound);
    StartCoroutine(SellOil());
    targetPos = ships->oilBagPieces.empty() ? engine::Ref<engine::Object>()
                                            : ships->oilBagPieces.front();
    // Needs targetPos from the step above; with no bag piece the far end falls back to the
    // station's end.
    CalculatePositions();
    StartCoroutine(TakeDyeFromPuddle(true));
}

engine::Task OilSell::SellOil() {
    float elapsedTime = 0;
    const float waitTime = kTransferTime;
    // A local copy, so a later sale that overwrites oilAmount cannot change what this one pays.
    const int32_t amount = oilAmount;
    const float startBlend = ShipManager::OilBagFill(amount, CapacityOil());
    TruckManager* trucks = TruckManager::scr.get();
    const float truckBlend = trucks ? trucks->BlendFill(OilTruck()) : 0.0f;
    while (elapsedTime < waitTime) {
        // s is what is still in the bag, and the truck gets the rest, so their sum stays constant.
        // With a bag at 60 and a truck at 30, half a second in s is 30 and the truck shows 60; at
        // the end it shows 90.
        const float s = startBlend * (1 - engine::Clamp01(elapsedTime / waitTime));
        if (TruckManager* t = TruckManager::scr.get())
            t->SetBlendFill(OilTruck(), startBlend + truckBlend - s);
        if (const ShipManager* ships = ShipManager::scr.get()) SetBag(*ships, s);
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    TruckManager* t = TruckManager::scr.get();
    // The loop's last write happens just short of the full time, so the truck is set to its exact
    // total here, before the test for a full truck below.
    if (t) t->SetBlendFill(OilTruck(), startBlend + truckBlend);
    // Widened first: 300,000,000 units would make 3,000,000,000 coins, beyond int32_t, and are
    // paid as 2,147,483,647.
    const int64_t coins = int64_t{amount} * kCoinsPerUnit;
    const auto paid = static_cast<int32_t>(
        std::clamp<int64_t>(coins, 0, std::numeric_limits<int32_t>::max()));
    CargoSale::PayCoins(paid);
    GameEvent::CoinsLanded(transform().position(), paid);
    // At or above 100, since the oil truck's weight may pass 100. A missing load mesh reads as 0
    // and never sends the truck off.
    if (t && t->BlendFill(OilTruck()) >= 100) t->ChangeTruck();
    StartCoroutine(TakeDyeFromPuddle(false));
    co_await engine::NextFrame();
}

// Both phases count time in the shared liquidTimeElapsed and so rely on not overlapping: the raise
// takes about 0.2 s, while the drain starts after the one-second transfer.
engine::Task OilSell::TakeDyeFromPuddle(bool activate) {
    engine::TubeMesh* tube = hoseMesh.get();
    engine::Spline* path = comp.get();
    if (!tube || !path) {
        if (!warned)
            engine::Log::Warning("OilSell on \"" + gameObject().Path() +
                                 "\": fields comp and hoseMesh are needed for the hose");
        warned = true;
        co_return;
    }
    // These Refs stand in for the raw pointers after each wait, when the objects may be gone.
    const engine::Ref<engine::TubeMesh> mesh = tube;
    const engine::Ref<engine::Spline> spline = path;
    liquidTimeElapsed = 0;
    if (activate) {
        co_await engine::WaitSeconds(kHoseDelay);
        if (!spline || !mesh) co_return;
        // Works the points out again after the delay, so the hose meets the boat where it is now,
        // and does so before the spline is made active.
        SetSplinePositions();
        spline->gameObject().SetActive(true);
        spline->RebuildImmediate();
        mesh->SetEnabled(true);
        if (engine::MeshRenderer* r = hoseMeshRenderer.get()) r->SetEnabled(true);
        // An empty range at end 1: the tube is enabled but has no length yet. The loop lowers the
        // start, so at 0.075 s of 0.15 s the range is 0.5..1.
        mesh->SetClipRange(1, 1);
        while (liquidTimeElapsed < liquidTime) {
            // Time is added before the range is set, so the last pass clamps to 1 and shows the
            // whole tube; no closing write is needed.
            liquidTimeElapsed += engine::Time::deltaTime();
            if (engine::TubeMesh* m = mesh.get())
                m->SetClipRange(1 - engine::Clamp01(liquidTimeElapsed / liquidTime), 1);
            co_await engine::NextFrame();
        }
        // The resets act only while isLiquidSpline is set, which SetSplinePositions has already
        // done. Update has been moving the keys since then; this puts them back half a hose apart.
        ResetModifiers();
        ResetSecondModifiers();
        isLiquidSpline = true;
        co_return;
    }
    // The drain pins the start at 0 and lowers the end, so the hose disappears towards end 0, the
    // opposite end from where it appeared.
    mesh->SetClipRange(0, mesh->clipEnd);
    while (liquidTimeElapsed < liquidTime) {
        liquidTimeElapsed += engine::Time::deltaTime();
        if (engine::TubeMesh* m = mesh.get())
            m->SetClipRange(0, 1 - engine::Clamp01(liquidTimeElapsed / liquidTime));
        co_await engine::NextFrame();
    }
    if (engine::Spline* s = spline.get()) s->gameObject().SetActive(false);
    if (engine::MeshRenderer* r = hoseMeshRenderer.get()) r->SetEnabled(false);
    // Stops StartSizing from moving keys and rebuilding a hidden hose.
    isLiquidSpline = false;
}

// Points 4 and 2 come before 3 and 1, which are midpoints built from them. From (0,0,0) to
// (10,0,0) the points are (0,0,0), (2.5,8,0), (5,15,0), (7.5,9,0) and (10,2,0). Without a target
// the curve rises and falls above the start.
void OilSell::CalculatePositions() {
    const Vec3 start = liquidStartPos ? liquidStartPos->transform().position()
                                      : transform().position();
    const Vec3 target = targetPos ? targetPos->transform().position() : start;
    positions[0] = start;
    positions[4] = target + 2.0f * kUp;
    positions[2] = (start + target) * 0.5f + 15.0f * kUp;
    positions[3] = (positions[4] + positions[2]) * 0.5f + 0.5f * kUp;
    positions[1] = (positions[0] + positions[2]) * 0.5f + 0.5f * kUp;
}

void OilSell::SetSplinePositions() {
    engine::Spline* path = comp.get();
    if (!path) return;
    path->transform().SetPosition(Vec3(0));
    isLiquidSpline = true;
    CalculatePositions();
    path->transform().SetPosition(Vec3(0));
    if (path->points.size() < kHosePoints) path->points.resize(kHosePoints, Vec3(0));
    for (int i = 0; i < kHosePoints; ++i)
        path->SetPointWorldPosition(i, positions[static_cast<size_t>(i)]);
}

void OilSell::SetSizeKeys() {
    engine::TubeMesh* tube = hoseMesh.get();
    const size_t keys = tube ? tube->sizeKeys.size() : 0;
    // An index of -1 marks a key the mesh lacks: one key gives 0 and -1, none gives -1 twice.
    liquidSizeKey = keys >= 1 ? 0 : -1;
    liquidSizeKey2 = keys >= 2 ? 1 : -1;
    if (keys < 2)
        engine::Log::Warning("OilSell on \"" + gameObject().Path() + "\": the hose mesh has " +
                             std::to_string(keys) + " size keys, needs 2; the flow is not shown");
}

// Must pass before Key(key) is dereferenced; it covers an index of -1, an empty hoseMesh and a key
// the tube does not have.
bool OilSell::KeyReady(int key) {
    engine::TubeMesh* tube = hoseMesh.get();
    return key >= 0 && tube && tube->Key(key) != nullptr;
}

void OilSell::MoveKey(int key, double start, double end) {
    if (!KeyReady(key)) return;
    engine::TubeMesh* tube = hoseMesh.get();
    tube->SetKey(key, start, end, tube->Key(key)->blendWeight);
}

void OilSell::ResetModifiers() {
    if (isLiquidSpline) MoveKey(liquidSizeKey, 0, 0.5);
}

void OilSell::ResetSecondModifiers() {
    if (isLiquidSpline) MoveKey(liquidSizeKey2, 0.5, 1);
}

void OilSell::StartSizing() {
    if (!isLiquidSpline) return;
    engine::TubeMesh* tube = hoseMesh.get();
    if (!tube) return;
    const double step = static_cast<double>(engine::Time::deltaTime()) * modifierSpeed;
    for (int key : {liquidSizeKey, liquidSizeKey2}) {
        if (!KeyReady(key)) continue;
        const engine::TubeSizeKey k = *tube->Key(key);
        // Start and end wrap separately, so a stretch can straddle the seam: 0.5..1 moved by 0.02
        // becomes 0.52..0.02, with start above end.
        tube->SetKey(key, Wrap(k.start + step), Wrap(k.end + step), 0);
        engine::TubeSizeKey* moved = tube->Key(key);
        // The weight follows the wrapped end position, so it climbs as the stretch travels and
        // drops to near 0 when its end passes the seam.
        moved->blendWeight = static_cast<float>(moved->end);
    }
    if (engine::Spline* path = comp.get()) path->Rebuild();
}

// Only the authored fields are registered; targetPos, positions and isLiquidSpline are worked out
// during a sale.
CS_TYPE(OilSell) {
    CS_FIELD(liquidStartPos);
    CS_FIELD(modifierSpeed);
    CS_FIELD(comp);
    CS_FIELD(hoseMesh);
    CS_FIELD(hoseMeshRenderer);
    r.Method("CalculatePositions", &OilSell::CalculatePositions);
}

}  // namespace game
