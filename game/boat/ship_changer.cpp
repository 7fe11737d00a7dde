#include "game/boat/ship_changer.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "game/boat/character_move.h"
#include "game/boat/ship_change_canvas.h"
#include "game/services/game_events.h"

namespace game {
namespace {

// Without a boat in the scene nothing can be driving.
bool BoatStopped() {
    CharacterMove* move = CharacterMove::scr.get();
    return !move || !move->isRunning;
}

}  // namespace

void ShipChanger::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !BoatStopped()) return;
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || ships->ship == type || isChanged) return;
    isChanged = true;
    ships->ship = type;
    ships->ChangeShip();
    ShipChangeCanvas::ShipChanged();
    GameEvent::ShipChanged();
}

void ShipChanger::OnTriggerExit(engine::Collider& /*other*/) { isChanged = false; }

void ShipChanger::ChangeShip() {
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || ships->ship == type) return;
    ships->ship = type;
    ships->ChangeShip();
    ShipChangeCanvas::ShipChanged();
    GameEvent::ShipChanged();
}

CS_TYPE(ShipChanger) {
    CS_FIELD(type);
    // NOTE: a component's own "type" key names the component, so a plain component entry
    // authors this field as "shipType"; overrides may use "type".
    r.Field("shipType", &ShipChanger::type);
    r.Method("ChangeShip", &ShipChanger::ChangeShip);
}

}  // namespace game
