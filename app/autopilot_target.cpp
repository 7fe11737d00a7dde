/*
 * Answers whether trash still floats in the canal by looking for the boat or a deck holder among
 * its parents, and keeps a target's answers between calls. Floating goes through OffDeck to
 * OffDeckItself; TargetLook::Of recomputes its facts when something they rest on differs.
 */
#include "app/autopilot_target.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/boat/oil_trash.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_manager.h"

namespace app {

bool OffDeckItself(const engine::Object* o) {
    if (o->GetComponent<game::ShipManager>()) return false;
    const game::ShipManager* ships = game::ShipManager::scr.get();
    // Without a ship manager there are no deck holders to compare with, so the object counts as
    // off deck.
    return !ships || (o != ships->trashParent.get() && o != ships->metalTrashParent.get());
}

bool OffDeck(const engine::Object* o) {
    for (const engine::Object* p = o; p; p = p->parentObject())
        if (!OffDeckItself(p)) return false;
    return true;
}

bool Floating(const engine::Object* o) {
    return o->activeInHierarchy() && !o->destroyQueued() && OffDeck(o);
}

const TargetLook::Facts& TargetLook::Of(const engine::Object* target) {
    const game::ShipManager* ships = game::ShipManager::scr.get();
    const engine::Object* deck = ships ? ships->trashParent.get() : nullptr;
    const engine::Object* metalDeck = ships ? ships->metalTrashParent.get() : nullptr;
    const uint64_t hierarchy = engine::HierarchyVersion();
    const bool active = target->activeInHierarchy(), destroyQueued = target->destroyQueued();
    // Every input of the facts is compared, including the deck holders, which can be reassigned
    // without the target itself changing. `kept_` keeps the first call from matching the default
    // values.
    if (kept_ && target == target_ && hierarchy == hierarchy_ && ships == ships_ && deck == deck_ &&
        metalDeck == metalDeck_ && active == active_ && destroyQueued == destroyQueued_)
        return facts_;
    kept_ = true;
    target_ = target;
    active_ = active;
    destroyQueued_ = destroyQueued;
    hierarchy_ = hierarchy;
    ships_ = ships;
    deck_ = deck;
    metalDeck_ = metalDeck;
    facts_ = {target->GetComponent<game::OilTrash>(), target->GetComponent<game::SawObstacle>(),
              target->GetComponent<engine::Collider>(), Floating(target)};
    return facts_;
}

}  // namespace app
