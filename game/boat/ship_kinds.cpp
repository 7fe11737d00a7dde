/*
 * Holds the constant table of ship types and the functions its rows point at. Code that handles a
 * ship finds its row with FindShipKind or ShipKindSoldAt, then reads saved values, cargo and tool
 * through the row's member pointers, so it needs no switch over the types. The Size functions set
 * absolute sizes from a saved range, while the Grow functions add one step to whatever size the
 * live tool has at that moment. Neither group keeps state of its own; both change the objects the
 * ShipManager refers to.
 */
#include "game/boat/ship_kinds.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/kits/sphere_brush.h"
#include "engine/physics/collider_shapes.h"
#include "game/boat/vacuum_vfx.h"
#include "game/framework/save_data.h"

#include <array>
#include <cstdlib>
#include <string>

namespace game {
namespace {

using engine::Object;
using engine::Vec3;
using Ships = ShipManager::Ships;
using Trucks = TruckKind;

float F(int32_t v) { return static_cast<float>(v); }

// This helper and the ones down to FirstChild accept null, so a tool that is not set in the scene
// is skipped and the rest of the sizing still runs.
void Show(Object* o, bool on) {
    if (o) o->SetActive(on);
}

void SetScale(Object* o, Vec3 s) {
    if (o) o->transform().SetLocalScale(s);
}

void GrowScale(Object* o, Vec3 by) {
    if (o) o->transform().SetLocalScale(o->transform().localScale() + by);
}

void SetBox(Object* o, Vec3 size) {
    if (!o) return;
    if (auto* box = o->GetComponent<engine::BoxCollider>()) box->SetSize(size);
}

void GrowBox(Object* o, Vec3 by) {
    if (!o) return;
    if (auto* box = o->GetComponent<engine::BoxCollider>()) box->SetSize(box->size + by);
}

// Null for an object without children, which SetBox and GrowBox then ignore.
Object* FirstChild(Object* o) {
    if (!o || o->children().empty()) return nullptr;
    return o->children().front().get();
}

// The vacuum's brush follows its width: x = vacuum scale x × 2.8, then the particles.
void FitVacuumBrush(ShipManager& s) {
    Object* vacuum = s.vacuum.get();
    if (!vacuum) return;
    // Reads the vacuum's current scale, so it has to run after that scale has changed. At range 5
    // the vacuum is 2 wide and the brush 5.6.
    if (auto* brush = vacuum->GetComponent<engine::SphereBrush>())
        brush->scale = Vec3(vacuum->transform().localScale().x * 2.8f, 1.2f, 1.0f);
    if (VacuumVFX* vfx = VacuumVFX::scr.get()) vfx->ChangeScale();
}

// Range 0 gives 1 x 0.59 x 1, range 10 gives 1.5 x 0.59 x 2.
void SizeCollector(ShipManager& s, int32_t r) {
    SetScale(s.plasticCollector.get(), Vec3(1 + 0.05f * F(r), 0.59f, 1 + 0.1f * F(r)));
}

void SizeVacuum(ShipManager& s, int32_t r) {
    SetScale(s.vacuum.get(), Vec3(1 + 0.2f * F(r), 1, 1));
    FitVacuumBrush(s);
}

void SizeMagnet(ShipManager& s, int32_t r) {
    // The small magnet and the box on its first child are sized together: range 4 gives scale 0.95
    // and a box of 4.4 x 30.4 x 4.4.
    if (r < kBigToolRange) {
        const float g = 0.1f * F(r);
        SetScale(s.magnet.get(), Vec3(0.55f + g));
        SetBox(FirstChild(s.magnet.get()), Vec3(4 + g, 30 + g, 4 + g));
        return;
    }
    // Counts from the switch to the round magnet, so range 5 starts at scale 1.75 and range 7
    // gives 1.95 with a box of 2.4 x 12.4 x 3.05.
    const float d = F(r - kBigToolRange);
    SetScale(s.magnetRound.get(), Vec3(1.75f + 0.1f * d));
    // As the range step does: the piece takes the model's size, so both ways agree.
    SetScale(s.magnetRoundPiece.get(), Vec3(1.75f + 0.1f * d));
    SetBox(s.magnetRoundPiece.get(), Vec3(2 + 0.2f * d, 12 + 0.2f * d, 2.65f + 0.2f * d));
    Show(s.magnet.get(), false);
    Show(s.magnetRoundPiece.get(), true);
}

// Range 4 leaves the single saw at 1.45, range 5 swaps in the double saw at 1.75, and range 10
// brings that to 2.
void SizeSaw(ShipManager& s, int32_t r) {
    if (r < kBigToolRange) {
        SetScale(s.saw.get(), Vec3(1.25f + 0.05f * F(r)));
        return;
    }
    Show(s.saw.get(), false);
    Show(s.doubleSaw.get(), true);
    SetScale(s.doubleSaw.get(), Vec3(1.75f + 0.05f * F(r - kBigToolRange)));
}

// NOTE: the collector's range step grows it along z only; the level start sizes x too.
void GrowCollector(ShipManager& s, int32_t) {
    GrowScale(s.plasticCollector.get(), Vec3(0, 0, 0.1f));
}

// Adds the same 0.2 per level as SizeVacuum, and refits the brush last because the fit reads the
// new width.
void GrowVacuum(ShipManager& s, int32_t) {
    GrowScale(s.vacuum.get(), Vec3(0.2f, 0, 0));
    FitVacuumBrush(s);
}

// `range` is the level before the step. At 4 the small magnet still takes the growth and is then
// swapped for the round piece; from 5 on the round magnet grows instead.
void GrowMagnet(ShipManager& s, int32_t range) {
    if (range < kBigToolRange) {
        GrowScale(s.magnet.get(), Vec3(0.1f));
        GrowBox(FirstChild(s.magnet.get()), Vec3(0.1f));
    } else {
        GrowScale(s.magnetRound.get(), Vec3(0.1f));
        GrowBox(s.magnetRoundPiece.get(), Vec3(0.2f));
        // The piece copies the round magnet's scale instead of adding its own step, so the two
        // cannot drift apart.
        if (s.magnetRoundPiece && s.magnetRound)
            s.magnetRoundPiece->transform().SetLocalScale(s.magnetRound->transform().localScale());
    }
    if (range >= kBigToolRange - 1) {  // the step reaches the big tool
        Show(s.magnet.get(), false);
        Show(s.magnetRoundPiece.get(), true);
    }
}

// The step from 4 still grows the single saw and then hides it, so the double saw appears at the
// scale it already has. Its own growth begins with the step from 5.
void GrowSaw(ShipManager& s, int32_t range) {
    GrowScale(range < kBigToolRange ? s.saw.get() : s.doubleSaw.get(), Vec3(0.05f));
    if (range >= kBigToolRange - 1) {  // the step reaches the big tool
        Show(s.saw.get(), false);
        Show(s.doubleSaw.get(), true);
    }
}

// Side models in sideShips run Collect, Magnet, Saw, OilPumper.
const std::array<ShipKind, 4> kKinds{{
    {.ship = Ships::Collect,
     .name = "Collect",
     .capacity = &SaveData::capacityCollect,
     .range = &SaveData::rangeCollect,
     .cargo = &ShipManager::currentCollect,
     .truck = Trucks::Garbage,
     .sideHidden = 0,
     .tool = &ShipManager::plasticCollector,
     .highlightOnParent = false,
     .upgradeIcon = -1,
     .rangeFillAtMax = true,
     .sellStation = "PlasticSell",
     .sellSound = Sounds::Effect::SellPlastic,
     .trash = {{{"CollectableThrash", "plastic"}}},
     .sizeTool = SizeCollector,
     .growRange = GrowCollector},
    {.ship = Ships::OilPumper,
     .name = "OilPumper",
     .capacity = &SaveData::capacityOil,
     .range = &SaveData::rangeOil,
     .cargo = &ShipManager::currentOil,
     .truck = Trucks::Oil,
     .sideHidden = 3,
     .tool = &ShipManager::vacuum,
     .highlightOnParent = true,
     .upgradeIcon = 0,
     .rangeFillAtMax = false,
     .sellStation = "OilSell",
     .sellSound = Sounds::Effect::SellOil,
     .trash = {{{"OilTrash", "oil"}}},
     .sizeTool = SizeVacuum,
     .growRange = GrowVacuum},
    {.ship = Ships::Magnet,
     .name = "Magnet",
     .capacity = &SaveData::capacityMagnet,
     .range = &SaveData::rangeMagnet,
     .cargo = &ShipManager::currentMagnet,
     .truck = Trucks::Garbage,
     .sideHidden = 1,
     .tool = &ShipManager::magnetMachine,
     .highlightOnParent = false,
     .upgradeIcon = 1,
     .rangeFillAtMax = true,
     .sellStation = "MetalSell",
     .sellSound = Sounds::Effect::SellMetal,
     .trash = {{{"Metal", "metal"}}},
     .sizeTool = SizeMagnet,
     .growRange = GrowMagnet},
    {.ship = Ships::Saw,
     .name = "Saw",
     .capacity = &SaveData::capacitySaw,
     .range = &SaveData::rangeSaw,
     .cargo = &ShipManager::currentSaw,
     .truck = Trucks::Woodchips,
     .sideHidden = 2,
     .tool = &ShipManager::saw,
     .highlightOnParent = true,
     .upgradeIcon = 2,
     .rangeFillAtMax = false,
     .sellStation = "LogSell",
     .sellSound = Sounds::Effect::SellLogs,
     .trash = {{{"SawObstacle", "logs"}, {"ShipWreck", "wrecks"}}},
     .sizeTool = SizeSaw,
     .growRange = GrowSaw},
}};

}  // namespace

// The span views a static table, so it and pointers to its rows stay valid while the program runs.
std::span<const ShipKind> ShipKinds() { return kKinds; }

const ShipKind* FindShipKind(Ships ship) {
    for (const ShipKind& k : kKinds)
        if (k.ship == ship) return &k;
    return nullptr;
}

// Compares the text, not the pointer. A reference has no value for a miss, so an unknown name is
// logged and ends the program.
const ShipKind& ShipKindSoldAt(std::string_view station) {
    for (const ShipKind& k : kKinds)
        if (station == k.sellStation) return k;
    // Only the stations of the table call this, with their own type name.
    engine::Log::Error("ShipKindSoldAt: no ship kind is sold at " + std::string(station));
    std::abort();
}

// Reads a default-constructed SaveData built on the first call, so the result does not move with
// the player's upgrades.
int32_t BaseCapacity(const ShipKind& kind) {
    static const SaveData fresh;
    return fresh.*kind.capacity;
}

Object* HighlightOwner(const ShipManager& ships, const ShipKind& kind) {
    Object* tool = (ships.*kind.tool).get();
    if (!tool) return nullptr;
    return kind.highlightOnParent ? tool->parentObject() : tool;
}

}  // namespace game
