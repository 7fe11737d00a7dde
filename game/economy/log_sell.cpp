/*
 * Sells the saw ship's load in three stages. The trigger checks the boat, credits the logs and
 * empties the count; SendWithTime then launches the visible bags one after another and takes the
 * logs off the deck; each GoToSellPoint flies one bag, pays for it and puts it back hidden for
 * reuse. Flights overlap, and all of them raise the same wood-chip fill, whose height doubles as
 * the truck's load and decides when the truck is changed.
 */
#include "game/economy/log_sell.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/boat/ship_wreck.h"
#include "game/economy/cargo_sale.h"
#include "game/economy/truck_manager.h"
#include "game/services/game_events.h"

#include <algorithm>

namespace game {
namespace {

constexpr int32_t kCoins = 20;      // a bag stands for two logs
constexpr float kLoadStep = 0.05f;  // wood-chip load per bag
constexpr float kLoadMin = 0.15f;
constexpr float kLoadMax = 1.15f;
constexpr float kLoadFull = 1.0f;

void RaiseLoad() {
    const TruckManager* trucks = TruckManager::scr.get();
    engine::Object* fill = trucks ? trucks->sawFill.get() : nullptr;
    if (!fill) return;
    const float y = fill->transform().localScale().y + kLoadStep;
    // The lower clamp makes the first bag show at once: a height of 0 goes to 0.15 rather than
    // 0.05.
    fill->transform().SetLocalScale(engine::Vec3(1, std::clamp(y, kLoadMin, kLoadMax), 1));
}

bool LoadFull() {
    const TruckManager* trucks = TruckManager::scr.get();
    const engine::Object* fill = trucks ? trucks->sawFill.get() : nullptr;
    // Without a truck manager or a fill object the load never counts as full.
    return fill && fill->transform().localScale().y >= kLoadFull;
}

}  // namespace

bool LogSell::Sellable(int32_t logs) { return logs >= 2 || (logs == 1 && !WoodLeft()); }

bool LogSell::WoodLeft() {
    const ShipManager* ships = ShipManager::scr.get();
    const auto onBoard = [&](const engine::Object& o) {
        // The parent is tested too, so a log also counts as on board when the ship holds the
        // object above it.
        return ships && (ships->HoldsLog(&o) || ships->HoldsLog(o.parentObject()));
    };
    for (const SawObstacle* log : engine::FindObjectsOfType<SawObstacle>())
        if (!onBoard(log->gameObject())) return true;
    for (const ShipWreck* wreck : engine::FindObjectsOfType<ShipWreck>())
        if (!wreck->broken()) return true;
    return false;
}

void LogSell::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const ShipKind& kind = ShipKindSoldAt("LogSell");
    ShipManager* ships = ShipManager::scr.get();
    // One log alone has no bag yet: it waits for the next, unless it is the last.
    if (!ships || !Sellable(ships->*kind.cargo) || !CargoSale::BoatStopped()) return;
    if (ships->ship != kind.ship) return;
    CargoSale::AddCleared(static_cast<float>(ships->*kind.cargo));
    // Emptied before the coroutine starts, because the trigger can fire again while bags are still
    // flying; with a count of 0 it finds nothing Sellable and starts no second sale. The credit
    // above has to read the count first.
    ships->*kind.cargo = 0;
    CargoSale::CheckSellPoint(*this, kind.sellStation, sellPoint.get());
    GameEvent::Sold(kind.sellSound);
    StartCoroutine(SendWithTime());
}

engine::Task LogSell::SendWithTime() {
    for (size_t i = 0;; ++i) {
        // Fetched anew on each pass, since the manager or its bag list may have changed during the
        // wait.
        ShipManager* ships = ShipManager::scr.get();
        if (!ships || i >= ships->sawBags.size()) break;
        engine::Object* bag = ships->sawBags[i].get();
        // A bag shown on deck is sold even when a ship change has hidden the saw ship since
        // the sale began: it still flies, visibly, and pays.
        if (!bag || !bag->activeSelf()) continue;
        StartCoroutine(GoToSellPoint(bag));
        // The bag count is capped before the cast so it fits in 32 bits. Bags skipped above cost
        // no pause.
        co_await engine::WaitSeconds(CargoSale::LaunchPause(static_cast<int32_t>(
            std::min<size_t>(ships->sawBags.size(), static_cast<size_t>(INT32_MAX)))));
    }
    if (ShipManager* ships = ShipManager::scr.get()) {
        // Every held log is hidden and dropped here, including an odd one that had no bag.
        while (!ships->logHolder.empty()) {
            if (engine::Object* log = ships->logHolder.back().get()) log->SetActive(false);
            ships->logHolder.pop_back();
        }
    }
    CargoSale::CountRemaining();
    // This wait is as long as one flight and follows the last launch's pause, giving the last bag
    // time to land and raise the load before the test.
    co_await engine::WaitSeconds(CargoSale::kTruckCheckDelay);
    // LoadFull is true only when a truck manager exists, hence no separate null test.
    if (LoadFull()) TruckManager::scr->ChangeTruck();
}

// `bagObject` must not be null, as it is used before the first wait; SendWithTime checks this.
engine::Task LogSell::GoToSellPoint(engine::Object* bagObject) {
    const engine::Ref<engine::Object> bag = bagObject;
    // The bag leaves the deck for its flight and comes back to its place on it, hidden, for
    // the next load.
    engine::Transform& t = bagObject->transform();
    engine::Transform* parent = t.parent();
    const engine::Ref<engine::Object> deck = parent ? &parent->gameObject() : nullptr;
    const int sibling = t.GetSiblingIndex();
    // The place on deck is read before detaching, because leaving the parent changes the local
    // pose and sibling index.
    const engine::Vec3 localPos = t.localPosition();
    const engine::Quat localRot = t.localRotation();
    t.SetParent(nullptr, true);
    engine::Vec3 startPos{0, 0, 0};
    co_await CargoSale::Fly(bagObject, transform().position(), sellPoint.get(), &startPos);
    CargoSale::PayCoins(kCoins);
    // The event needs the landing position, so it comes before the bag is returned to the deck.
    if (engine::Object* b = bag.get()) GameEvent::CoinsLanded(b->transform().position(), kCoins);
    RaiseLoad();
    if (engine::Object* b = bag.get()) {
        b->SetActive(false);
        if (engine::Object* d = deck.get()) {
            b->transform().SetParent(&d->transform(), false);
            // A sibling index only has meaning under its parent, so it is restored after the bag
            // is back on the deck.
            b->transform().SetSiblingIndex(sibling);
            b->transform().SetLocalPosition(localPos);
            b->transform().SetLocalRotation(localRot);
        } else {
            // If the deck was destroyed during the flight, the bag stays unparented and returns to
            // the world position it started from.
            b->transform().SetPosition(startPos);
        }
    }
    co_await engine::NextFrame();
}

CS_TYPE(LogSell) { CS_FIELD(sellPoint); }

}  // namespace game
