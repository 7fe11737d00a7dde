/*
 * Opens an upgrade canvas once the boat has stopped inside the trigger volume and closes it when
 * the boat leaves. The flag canUse links the two trigger callbacks: OnTriggerStay clears it and
 * OnTriggerExit sets it again. The canvases belong to GlobalSettings, and the current ship type
 * picks between them.
 */
#include "game/economy/upgrade_zone.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "game/boat/ship_manager.h"
#include "game/economy/cargo_sale.h"
#include "game/level/global_settings.h"
#include "game/level/tutorial.h"

namespace game {
namespace {

void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}

bool CollectorShip() {
    const ShipManager* ships = ShipManager::scr.get();
    return ships && ships->ship == ShipManager::Ships::Collect;
}

}  // namespace

engine::WorldStatic<engine::Ref<UpgradeZone>> UpgradeZone::scr;

void UpgradeZone::Awake() { scr = this; }

void UpgradeZone::Start() {
    const auto* volume = GetComponent<engine::Collider>();
    // A missing volume counts as switched off, so the markers are hidden in that case too.
    if (volume && volume->enabled()) return;
    for (const auto& m : markers) Show(m.get(), false);
}

void UpgradeZone::OnTriggerStay(engine::Collider& other) {
    // While the boat is still moving this returns with canUse untouched, so a later call in the
    // same visit can still open the canvas.
    if (!other.gameObject().CompareTag("Player") || !CargoSale::BoatStopped() || !canUse) return;
    const GlobalSettings* hud = GlobalSettings::scr.get();
    // Cleared before anything is shown, so a canvas hidden while the boat still stands here is not
    // shown again by the next call.
    canUse = false;
    if (!CollectorShip()) {
        if (hud) Show(hud->UpgradeCanvas.get(), true);
        return;
    }
    if (hud) Show(hud->UpgradeCanvasPlastic.get(), true);
    const Tutorial* hints = Tutorial::scr.get();
    // The barrier is removed only while the upgrade hint is showing; at other times it is left as
    // it is.
    if (!hints || !Tutorial::IsShowing(hints->upgradeTutorial)) return;
    Show(canalBlock.get(), false);
    Tutorial::Show(hints->upgradeTutorial, false);
    Tutorial::Show(hints->sellArrow, false);
}

void UpgradeZone::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (const GlobalSettings* hud = GlobalSettings::scr.get()) {
        // Closing both needs no record of which one was opened, and still works if the ship type
        // changed during the visit.
        Show(hud->UpgradeCanvas.get(), false);
        Show(hud->UpgradeCanvasPlastic.get(), false);
    }
    canUse = true;
}

// The first level's zone is authored switched off until the sell tutorial reaches it.
void UpgradeZone::ActivateUpgrade() {
    if (auto* volume = GetComponent<engine::Collider>()) volume->SetEnabled(true);
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetEnabled(true);
    for (const auto& m : markers) Show(m.get(), true);
}

CS_TYPE(UpgradeZone) {
    CS_FIELD(canalBlock);
    CS_FIELD(markers);
    r.Method("ActivateUpgrade", &UpgradeZone::ActivateUpgrade);
}

}  // namespace game
