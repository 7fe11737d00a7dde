/*
 * Decides which truck stands at the stations and how full it looks. A loadout for another kind
 * stores it in currentTruck and calls ChangeTruck; a sale that fills the truck calls ChangeTruck
 * directly, so the same kind comes back empty. ChangeTruck only starts the animation, and
 * ChangeType does the swap later from whatever currentTruck holds by then. Sales read and write
 * the load through BlendFill and SetBlendFill.
 */
#include "game/economy/truck_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/boat/ship_manager.h"
#include "game/services/game_events.h"

#include <string>

namespace game {
namespace {

constexpr int kTruckCount = 3;
// One fewer than the trucks: the wood-chip load has no blend shape and is shown by scaling
// sawFill.
constexpr int kBlendCount = 2;
constexpr int kFillShape = 0;  // blend shape 0 of a load mesh is its fill

void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

CS_ENUM(TruckManager::Trucks, "Garbage", "Oil", "Woodchips");

engine::WorldStatic<engine::Ref<TruckManager>> TruckManager::scr;

void TruckManager::Awake() {
    scr = this;
    anim = GetComponent<engine::Animator>();
    // The listener holds a Ref instead of this, so a call that comes after the manager is
    // destroyed finds it empty and does nothing.
    engine::Ref<TruckManager> self(this);
    loadoutListener_ = ShipManager::onLoadout->Add([self](Trucks kind) {
        if (TruckManager* m = self.get()) m->Loadout(kind);
    });
}

void TruckManager::OnDestroy() {
    if (loadoutListener_ != 0) ShipManager::onLoadout->Remove(loadoutListener_);
    // Back to the value for no listener, so a second call removes nothing.
    loadoutListener_ = 0;
}

void TruckManager::Loadout(Trucks kind) {
    if (scr.get() != this || currentTruck == kind) return;
    // Must be stored before ChangeTruck, which without an animator runs ChangeType at once. If the
    // kind changes again during the animation, the latest one is shown.
    currentTruck = kind;
    ChangeTruck();
}

void TruckManager::ChangeTruck() {
    // Sent before the animator test, so the event goes out for an immediate swap too.
    GameEvent::TruckLeaving(gameObject());
    engine::Animator* a = anim.get();
    if (!a) {
        // Without the animation nothing would bring the truck back; swap it at once.
        engine::Log::Warning(gameObject().Path() + ": TruckManager.anim is missing");
        ChangeType();
        return;
    }
    a->Play("Leave");
}

void TruckManager::ChangeType() {
    // Hides all trucks first, so whichever one was showing, a single truck is left visible at
    // most.
    for (const engine::Ref<engine::Object>& truck : truckList) Show(truck.get(), false);
    switch (currentTruck) {
        case Trucks::Garbage:
            Show(Truck(0), true);
            SetBlendFill(0, 0);
            return;
        case Trucks::Oil:
            Show(Truck(1), true);
            SetBlendFill(1, 0);
            return;
        case Trucks::Woodchips:
            Show(Truck(2), true);
            // A y scale of 0 is the empty load, the counterpart of blend weight 0 on the other two
            // trucks.
            if (engine::Object* fill = sawFill.get())
                fill->transform().SetLocalScale(engine::Vec3(1, 0, 1));
            return;
    }
}

float TruckManager::BlendFill(int index) {
    engine::SkinnedMeshRenderer* mesh = Blend(index);
    // The 0 for a missing mesh also means that a test for a full truck never succeeds on it.
    return mesh ? mesh->GetBlendShapeWeight(kFillShape) : 0.0f;
}

void TruckManager::SetBlendFill(int index, float weight) {
    if (engine::SkinnedMeshRenderer* mesh = Blend(index))
        mesh->SetBlendShapeWeight(kFillShape, weight);
}

// An entry that exists but is empty counts as missing too. One flag serves all indices, so after a
// warning about entry 0 a missing entry 1 is not logged.
engine::SkinnedMeshRenderer* TruckManager::Blend(int index) {
    if (index >= 0 && static_cast<size_t>(index) < truckBlends.size() &&
        truckBlends[static_cast<size_t>(index)])
        return truckBlends[static_cast<size_t>(index)].get();
    if (!warnedBlends) {
        warnedBlends = true;
        engine::Log::Warning(gameObject().Path() + ": TruckManager.truckBlends has no entry " +
                             std::to_string(index) + " (has " + std::to_string(truckBlends.size()) +
                             ", needs " + std::to_string(kBlendCount) +
                             "); that load is not shown");
    }
    return nullptr;
}

// Unlike Blend, an empty entry within range returns null without a warning; Show then skips it.
engine::Object* TruckManager::Truck(int index) {
    if (index >= 0 && static_cast<size_t>(index) < truckList.size())
        return truckList[static_cast<size_t>(index)].get();
    if (!warnedTrucks) {
        warnedTrucks = true;
        engine::Log::Warning(gameObject().Path() + ": TruckManager.truckList has " +
                             std::to_string(truckList.size()) + " entries, needs " +
                             std::to_string(kTruckCount) + "; no truck is shown");
    }
    return nullptr;
}

CS_TYPE(TruckManager) {
    CS_FIELD(truckBlends);
    CS_FIELD(sawFill);
    CS_FIELD(currentTruck);
    CS_FIELD(truckList);
    r.Method("ChangeTruck", &TruckManager::ChangeTruck);
    // On the animated path nothing in this class calls ChangeType; registering it by name makes it
    // reachable for the leave animation.
    r.Method("ChangeType", &TruckManager::ChangeType);
}

}  // namespace game
