/*
 * Turns the sell view on for a standing boat and off on exit, with isInside remembering that this
 * station did it.
 */
#include "game/economy/sell_camera.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "game/boat/character_move.h"
#include "game/economy/virtual_cameras.h"

namespace game {
namespace {

void ShowSellCam(bool on) {
    const VirtualCameras* views = VirtualCameras::scr.get();
    if (!views) return;
    if (engine::Object* cam = views->sellCam.get()) cam->SetActive(on);
}

bool BoatRunning() {
    // With no boat registered this answers false, so the view may still open.
    const CharacterMove* boat = CharacterMove::scr.get();
    return boat && boat->isRunning;
}

}  // namespace

void SellCamera::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || BoatRunning() || isInside) return;
    isInside = true;
    ShowSellCam(true);
}

// Any collider leaving ends the view; the boat's next stay switches it back on.
void SellCamera::OnTriggerExit(engine::Collider&) {
    // Without this test, an exit here could hide a view that another station had switched on.
    if (!isInside) return;
    isInside = false;
    ShowSellCam(false);
}

CS_TYPE(SellCamera) {}

}  // namespace game
