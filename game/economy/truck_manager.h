#pragma once
// The trucks by the sell stations: one per kind of cargo, only the one matching the boat's
// ship type shown. A full truck, or a change to a ship served by another truck, sends it off
// in the "Leave" animation, which calls ChangeType while the truck is away.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "game/boat/truck_kind.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class Object;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class TruckManager : public engine::Behaviour {
public:
    using Trucks = TruckKind;

    /// The trucks of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<TruckManager>> scr;

    /// The trucks' animator (state "Leave"); taken from this object at creation.
    engine::Ref<engine::Animator> anim;
    /// Load meshes, blend shape 0 = fill 0..100: [0] garbage truck, [1] oil truck.
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> truckBlends;
    /// The wood-chip load, scaled along y: 0 empty, full from 1.
    engine::Ref<engine::Object> sawFill;
    /// The kind of truck to show. Default Garbage.
    Trucks currentTruck = Trucks::Garbage;
    /// The three trucks, indexed by Trucks value.
    std::vector<engine::Ref<engine::Object>> truckList;

    /// Stores itself in `scr` and takes the animator on this object.
    /// Stores itself in `scr` and listens for the ship manager's loadouts.
    void Awake();
    void OnDestroy();

    /// Sends the truck away: plays "Leave" of `anim`.
    void ChangeTruck();
    /// Hides every truck, then shows the one of `currentTruck` emptied. Called by the leave
    /// animation while the truck is away.
    void ChangeType();

    /// Blend shape 0 of truckBlends[index]; 0 when that entry is missing (logged once).
    float BlendFill(int index);
    /// Sets blend shape 0 of truckBlends[index] (the mesh clamps it to 0..its
    /// maxBlendWeight: the oil truck may stand past 100 until it leaves); a missing entry is
    /// logged once and skipped.
    void SetBlendFill(int index, float weight);

private:
    engine::SkinnedMeshRenderer* Blend(int index);
    engine::Object* Truck(int index);

    bool warnedBlends = false;  // a short truckBlends is reported once
    /// A loadout asks for `kind`: sends the truck away only for another kind, so a repeated
    /// loadout keeps the one in place. Only the current manager answers.
    void Loadout(Trucks kind);
    uint64_t loadoutListener_ = 0;  // id in ShipManager::onLoadout; 0: none
    bool warnedTrucks = false;  // a short truckList is reported once
};

}  // namespace game
