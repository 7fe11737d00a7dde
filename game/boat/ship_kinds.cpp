#include "game/boat/ship_kinds.h"

#include "engine/core/object.h"
#include "engine/kits/sphere_brush.h"
#include "engine/physics/collider_shapes.h"
#include "game/boat/vacuum_vfx.h"
#include "game/framework/save_data.h"

#include <array>

namespace game {
namespace {

using engine::Object;
using engine::Vec3;
using Ships = ShipManager::Ships;
using Trucks = TruckManager::Trucks;

float F(int32_t v) { return static_cast<float>(v); }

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

Object* FirstChild(Object* o) {
    if (!o || o->children().empty()) return nullptr;
    return o->children().front().get();
}

// The vacuum's brush follows its width: x = vacuum scale x × 2.8, then the particles.
void FitVacuumBrush(ShipManager& s) {
    Object* vacuum = s.vacuum.get();
    if (!vacuum) return;
    if (auto* brush = vacuum->GetComponent<engine::SphereBrush>())
        brush->scale = Vec3(vacuum->transform().localScale().x * 2.8f, 1.2f, 1.0f);
    if (VacuumVFX* vfx = VacuumVFX::scr.get()) vfx->ChangeScale();
}

void SizeCollector(ShipManager& s, int32_t r) {
    SetScale(s.plasticCollector, Vec3(1 + 0.05f * F(r), 0.59f, 1 + 0.1f * F(r)));
}

void SizeVacuum(ShipManager& s, int32_t r) {
    SetScale(s.vacuum, Vec3(1 + 0.2f * F(r), 1, 1));
    FitVacuumBrush(s);
}

void SizeMagnet(ShipManager& s, int32_t r) {
    if (r < kBigToolRange) {
        const float g = 0.1f * F(r);
        SetScale(s.magnet, Vec3(0.55f + g));
        SetBox(FirstChild(s.magnet), Vec3(4 + g, 30 + g, 4 + g));
        return;
    }
    const float d = F(r - kBigToolRange);
    SetScale(s.magnetRound, Vec3(1.75f + 0.1f * d));
    // As the range step does: the piece takes the model's size, so both ways agree.
    SetScale(s.magnetRoundPiece, Vec3(1.75f + 0.1f * d));
    SetBox(s.magnetRoundPiece, Vec3(2 + 0.2f * d, 12 + 0.2f * d, 2.65f + 0.2f * d));
    Show(s.magnet, false);
    Show(s.magnetRoundPiece, true);
}

void SizeSaw(ShipManager& s, int32_t r) {
    if (r < kBigToolRange) {
        SetScale(s.saw, Vec3(1.25f + 0.05f * F(r)));
        return;
    }
    Show(s.saw, false);
    Show(s.doubleSaw, true);
    SetScale(s.doubleSaw, Vec3(1.75f + 0.05f * F(r - kBigToolRange)));
}

// NOTE: the collector's range step grows it along z only; the level start sizes x too.
void GrowCollector(ShipManager& s, SaveData& d) {
    GrowScale(s.plasticCollector, Vec3(0, 0, 0.1f));
    ++d.rangeCollect;
}

void GrowVacuum(ShipManager& s, SaveData& d) {
    ++d.rangeOil;
    GrowScale(s.vacuum, Vec3(0.2f, 0, 0));
    FitVacuumBrush(s);
}

void GrowMagnet(ShipManager& s, SaveData& d) {
    if (d.rangeMagnet < kBigToolRange) {
        GrowScale(s.magnet, Vec3(0.1f));
        GrowBox(FirstChild(s.magnet), Vec3(0.1f));
    } else {
        GrowScale(s.magnetRound, Vec3(0.1f));
        GrowBox(s.magnetRoundPiece, Vec3(0.2f));
        if (s.magnetRoundPiece && s.magnetRound)
            s.magnetRoundPiece->transform().SetLocalScale(s.magnetRound->transform().localScale());
    }
    if (++d.rangeMagnet >= kBigToolRange) {
        Show(s.magnet, false);
        Show(s.magnetRoundPiece, true);
    }
}

void GrowSaw(ShipManager& s, SaveData& d) {
    GrowScale(d.rangeSaw < kBigToolRange ? s.saw.get() : s.doubleSaw.get(), Vec3(0.05f));
    if (++d.rangeSaw >= kBigToolRange) {
        Show(s.saw, false);
        Show(s.doubleSaw, true);
    }
}

// Side models in sideShips run Collect, Magnet, Saw, OilPumper.
const std::array<ShipKind, 4> kKinds{{
    {Ships::Collect, "Collect", &SaveData::capacityCollect, &SaveData::rangeCollect,
     &ShipManager::currentCollect, Trucks::Garbage, 0, &ShipManager::plasticCollector, false, -1,
     true, "PlasticSell", SizeCollector, GrowCollector},
    {Ships::OilPumper, "OilPumper", &SaveData::capacityOil, &SaveData::rangeOil,
     &ShipManager::currentOil, Trucks::Oil, 3, &ShipManager::vacuum, true, 0, false, "OilSell", SizeVacuum,
     GrowVacuum},
    {Ships::Magnet, "Magnet", &SaveData::capacityMagnet, &SaveData::rangeMagnet,
     &ShipManager::currentMagnet, Trucks::Garbage, 1, &ShipManager::magnetMachine, false, 1, true,
     "MetalSell", SizeMagnet, GrowMagnet},
    {Ships::Saw, "Saw", &SaveData::capacitySaw, &SaveData::rangeSaw, &ShipManager::currentSaw,
     Trucks::Woodchips, 2, &ShipManager::saw, true, 2, false, "LogSell", SizeSaw, GrowSaw},
}};

}  // namespace

std::span<const ShipKind> ShipKinds() { return kKinds; }

const ShipKind* FindShipKind(Ships ship) {
    for (const ShipKind& k : kKinds)
        if (k.ship == ship) return &k;
    return nullptr;
}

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
