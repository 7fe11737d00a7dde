#include "game/economy/metal_sell.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/render/highlight.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/economy/cargo_sale.h"
#include "game/economy/truck_manager.h"
#include "game/services/game_events.h"

#include <algorithm>

namespace game {

namespace {

}  // namespace

void MetalSell::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const ShipKind& kind = ShipKindSoldAt("MetalSell");
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || ships->*kind.cargo <= 0 || !CargoSale::BoatStopped()) return;
    if (ships->ship != kind.ship) return;
    ships->*kind.cargo = 0;
    CargoSale::CheckSellPoint(*this, kind.sellStation, sellPoint.get());
    GameEvent::Sold(kind.sellSound);
    StartCoroutine(SendWithTime(ships->metalTrashParent.get()));
}

// Pieces leave the parent as they are launched, so the walk runs downwards (the indices still
// to come stay put) and the pause uses the count read at the start.
engine::Task MetalSell::SendWithTime(engine::Object* trashParent) {
    const engine::Ref<engine::Object> parent = trashParent;
    if (!trashParent) co_return;
    if (auto* h = trashParent->GetComponent<engine::Highlight>()) {
        h->SetEnabled(false);
        h->SetEnabled(true);
    }
    const int c = trashParent->transform().childCount();
    const float pause = CargoSale::LaunchPause(c);
    for (int i = c - 1; i >= 0 && parent; --i) {
        if (i >= parent->transform().childCount()) continue;
        engine::Object& child = parent->transform().GetChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        // A ship change during the launches hides the hold; pieces already sold must still
        // fly, visibly, and be paid, so each leaves the hold as it is launched.
        child.transform().SetParent(nullptr, true);
        StartCoroutine(GoToSellPoint(&child));
        co_await engine::WaitSeconds(pause);
    }
    CargoSale::CountRemaining();
    co_await engine::WaitSeconds(CargoSale::kTruckCheckDelay);
    TruckManager* trucks = TruckManager::scr.get();
    const int truck = TruckIndex(ShipKindSoldAt("MetalSell"));
    if (trucks && trucks->BlendFill(truck) == 100.0f) trucks->ChangeTruck();
}

engine::Task MetalSell::GoToSellPoint(engine::Object* bagObject) {
    const engine::Ref<engine::Object> bag = bagObject;
    engine::Vec3 startPos{0, 0, 0};
    co_await CargoSale::DeliverGarbage(ShipKindSoldAt("MetalSell"), bagObject,
                                       transform().position(), sellPoint.get(), &startPos);
    if (engine::Object* b = bag.get()) {
        b->SetActive(false);
        b->transform().SetParent(nullptr, true);
    }
    co_await engine::NextFrame();
}

CS_TYPE(MetalSell) { CS_FIELD(sellPoint); }

}  // namespace game
