/*
 * Sells the collector's load by launching its deck items one after another. OnTriggerStay zeroes
 * the counter, moves the tutorial on and starts SendWithTime, which walks the deck and starts one
 * GoToSellPoint per active item, so several flights overlap. Landed items are hidden and put back
 * but remain children of the deck, which keeps the indices of the walk steady. The truck's fill is
 * checked once, after the walk and a delay.
 */
#include "game/economy/plastic_sell.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/off_screen_target.h"
#include "engine/physics/collider.h"
#include "engine/render/highlight.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/economy/cargo_sale.h"
#include "game/economy/truck_manager.h"
#include "game/economy/upgrade_zone.h"
#include "game/level/level_settings.h"
#include "game/level/tutorial.h"
#include "game/services/game_events.h"

#include <algorithm>

namespace game {
namespace {

void SetTarget(engine::Object* o, bool on) {
    if (!o) return;
    if (auto* target = o->GetComponent<engine::OffScreenTarget>()) target->SetEnabled(on);
}

// Switched off first so that a highlight already enabled is enabled afresh; setting true alone
// would change nothing on it.
void BlinkHighlight(engine::Object* o) {
    if (!o) return;
    if (auto* h = o->GetComponent<engine::Highlight>()) {
        h->SetEnabled(false);
        h->SetEnabled(true);
    }
}

}  // namespace

void PlasticSell::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const ShipKind& kind = ShipKindSoldAt("PlasticSell");
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || ships->*kind.cargo <= 0 || !CargoSale::BoatStopped()) return;
    if (ships->ship != kind.ship) return;
    TutorialStep();
    // Zeroed before the sale starts, as this trigger call repeats while the boat stays: the cargo
    // test above then rejects the following calls.
    ships->*kind.cargo = 0;
    CargoSale::CheckSellPoint(*this, kind.sellStation, sellPoint.get());
    GameEvent::Sold(kind.sellSound);
    StartCoroutine(SendWithTime());
}

// The first sale of the tutorial level hands over to the upgrade zone.
void PlasticSell::TutorialStep() {
    const Tutorial* hints = Tutorial::scr.get();
    if (!hints) return;
    // NOTE: a part load sold while the collect hint shows would leave that hint up for good
    // and the upgrade zone asleep; it counts as the full load the sell hint waits for.
    if (Tutorial::IsShowing(hints->collectTutorial) && !Tutorial::IsShowing(hints->sellTutorial)) {
        Tutorial::Show(hints->collectTutorial, false);
        Tutorial::Show(hints->sellTutorial, true);
        Tutorial::Show(hints->sellArrow, true);
    }
    // Passes once per showing of the sell hint: the next line hides it, so later sales leave the
    // tutorial and the zone alone.
    if (!Tutorial::IsShowing(hints->sellTutorial)) return;
    Tutorial::Show(hints->sellTutorial, false);
    Tutorial::Show(hints->upgradeTutorial, true);
    if (UpgradeZone* zone = UpgradeZone::scr.get()) {
        zone->ActivateUpgrade();
        SetTarget(&zone->gameObject(), true);
        Tutorial::Show(zone->canalBlock, true);
    }
    // The off-screen marker moves from the level's tutorial target to the upgrade zone, which was
    // switched on above.
    if (const LevelSettings* level = LevelSettings::scr.get())
        SetTarget(level->tutorialTarget.get(), false);
}

engine::Task PlasticSell::SendWithTime() {
    ShipManager* ships = ShipManager::scr.get();
    const engine::Ref<engine::Object> parent = ships ? ships->trashParent.get() : nullptr;
    BlinkHighlight(parent.get());
    // The child count is read again at every step: items may join the deck during the walk.
    for (int i = 0; parent && i < parent->transform().childCount(); ++i) {
        engine::Object& child = parent->transform().GetChild(i)->gameObject();
        // Hidden items, such as those landed in an earlier sale, are passed over without a launch
        // pause.
        if (!child.activeInHierarchy()) continue;
        StartCoroutine(GoToSellPoint(&child));
        if (!parent) break;
        // The pause follows the current child count, hidden items included. The parent is tested
        // just before, and again by the loop condition after the wait, since it may be destroyed
        // in between.
        co_await engine::WaitSeconds(CargoSale::LaunchPause(parent->transform().childCount()));
    }
    CargoSale::CountRemaining();
    // The last items launched may still be in flight when the walk ends, so the fill is read only
    // after this delay.
    co_await engine::WaitSeconds(CargoSale::kTruckCheckDelay);
    TruckManager* trucks = TruckManager::scr.get();
    if (trucks && trucks->BlendFill(0) == 100.0f) trucks->ChangeTruck();
}

engine::Task PlasticSell::GoToSellPoint(engine::Object* bagObject) {
    const engine::Ref<engine::Object> bag = bagObject;
    // DeliverGarbage writes the item's start position here through the pointer. The variable lives
    // in the coroutine frame, so it stays valid during the flight.
    engine::Vec3 startPos{0, 0, 0};
    co_await CargoSale::DeliverGarbage(ShipKindSoldAt("PlasticSell"), bagObject,
                                       transform().position(), sellPoint.get(), &startPos);
    if (engine::Object* b = bag.get()) {
        // Hidden before it is moved, so the jump back to its start position is not seen. The Ref
        // covers an item destroyed during the flight.
        b->SetActive(false);
        b->transform().SetPosition(startPos);
    }
    co_await engine::NextFrame();
}

CS_TYPE(PlasticSell) { CS_FIELD(sellPoint); }

}  // namespace game
