/*
 * Puts a ship type into effect on the boat and keeps its load display up to date. ChangeShip works
 * from `ship`, so that field has to be set before the call; Start makes the first call itself.
 * What differs between the types comes from the ShipKind row, read through member pointers. Update
 * compares the cargo counters with the saved capacities anew each frame, so code that changes a
 * counter need not tell the display. The oil bag is the exception: it is redrawn only when
 * ChangeOilBag is called.
 */
#include "game/boat/ship_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/nearby_painter.h"
#include "engine/kits/virtual_camera.h"
#include "engine/physics/collider_shapes.h"
#include "engine/render/camera.h"
#include "engine/render/highlight.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ships_offered.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/global_settings.h"
#include "game/level/level_settings.h"
#include "game/level/level_views.h"
#include "game/level/tutorial.h"
#include "game/services/game_events.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using Ships = ShipManager::Ships;

constexpr engine::Color kNotFull{1, 1, 1, 1};
constexpr engine::Color kFull{1, 0, 0, 1};

const SaveData& Data() {
    return SA::Data();
}

void Show(Object* o, bool on) {
    if (o) o->SetActive(on);
}

float F(int32_t v) { return static_cast<float>(v); }

Object* PlayerCam() { return LevelViews::Of(&LevelViews::player); }

// The warp call comes after the assignment so that it applies to the new target. An object without
// a virtual camera is left alone.
void SetFollowTarget(Object& cam, engine::Transform& target) {
    auto* v = cam.GetComponent<engine::VirtualCamera>();
    if (!v) return;
    v->follow = &target.gameObject();
    v->OnTargetObjectWarped();
}

void PlaceMainCamera(Vec3 position) {
    if (engine::Camera* c = engine::Camera::main()) c->transform().SetPosition(position);
}

Object* FullText() {
    GlobalSettings* g = GlobalSettings::scr.get();
    return g ? g->fullText.get() : nullptr;
}

}  // namespace

engine::WorldStatic<engine::Ref<ShipManager>> ShipManager::scr;
engine::WorldStatic<engine::CallbackList<TruckKind>> ShipManager::onLoadout;

// `scr` does not refer to this loadout until this has run, and a second ShipManager would take the
// first one's place.
void ShipManager::Awake() { scr = this; }

// Compares identity. Null is turned away first, because an empty entry in logHolder would
// otherwise match it.
bool ShipManager::HoldsLog(const engine::Object* log) const {
    return log && std::any_of(logHolder.begin(), logHolder.end(),
                              [&](const engine::Ref<engine::Object>& r) { return r.get() == log; });
}

void ShipManager::Start() {
    const Vec3 boat = transform().position();
    if (Object* cam = PlayerCam()) {
        cam->transform().SetPosition(boat);
        PlaceMainCamera(boat);
        SetFollowTarget(*cam, transform());
        // Placed a second time because setting the follow target may have moved the virtual
        // camera.
        PlaceMainCamera(cam->transform().position());
    }
    if (const LevelSettings* level = LevelSettings::scr.get()) {
        const int value = static_cast<int>(level->shipAmount);
        // A value outside 0..3 is ignored and leaves `amount` as it was, 0 by default.
        if (value >= 0 && value <= 3) amount = value;
    }
    // Comes last because ShowSideShips reads `amount`.
    ChangeShip();
}

// All hulls go off first, so a repeated call cannot leave two showing. For a value outside the
// enumeration it stops there, with no hull shown and no loadout announced.
void ShipManager::ChangeShip() {
    for (const Ref<Object>& hull : shipList) Show(hull.get(), false);
    const ShipKind* kind = FindShipKind(ship);
    if (!kind) return;
    const size_t k = static_cast<size_t>(ship);
    if (k < shipList.size()) {
        Show(shipList[k].get(), true);
    } else {
        engine::Log::Warning(gameObject().Path() + ": ShipManager.shipList has " +
                             std::to_string(shipList.size()) + " entries, needs 4");
    }
    ShowSideShips(kind->sideHidden);
    kind->sizeTool(*this, Data().*kind->range);
    // Listeners are called last, when hull, side models and tool already match the new ship.
    onLoadout->Invoke(kind->truck);
}

void ShipManager::ShowSideShips(int hidden) {
    // NOTE: the first amount + 1 side models stand for the first ship types of the table, so
    // a level of the collector and the saw would show the magnet's; the ship types its trash
    // registry asks for pick them instead, each its own side model. A level without a
    // registry keeps the plain count.
    if (const LevelSettings* level = LevelSettings::scr.get(); level && !level->trashes.empty()) {
        for (Ships offered : ShipsOffered(*level)) {
            const ShipKind* kind = FindShipKind(offered);
            // A type without a row gets an index past the end, which the check below drops.
            const size_t i = kind ? static_cast<size_t>(kind->sideHidden) : sideShips.size();
            if (i < sideShips.size()) Show(sideShips[i].get(), true);
        }
        // Hiding must follow showing, since the loop may just have turned this model on. With
        // plastic and logs in the level and the saw ship in use, models 0 and 2 go on and 2 goes
        // off again.
        if (static_cast<size_t>(hidden) < sideShips.size())
            Show(sideShips[static_cast<size_t>(hidden)].get(), false);
        return;
    }
    const size_t shown = static_cast<size_t>(amount) + 1;
    if (sideShips.size() < shown) {
        engine::Log::Warning(gameObject().Path() + ": ShipManager.sideShips has " +
                             std::to_string(sideShips.size()) + " entries, needs " +
                             std::to_string(shown));
    }
    // With amount 1, models 0 and 1 are shown. A list that is too short is shown as far as it
    // goes.
    for (size_t i = 0; i < std::min(shown, sideShips.size()); ++i) Show(sideShips[i].get(), true);
    if (static_cast<size_t>(hidden) < sideShips.size())
        Show(sideShips[static_cast<size_t>(hidden)].get(), false);
}

void ShipManager::Update() {
    UpdatePainter();
    UpdateFullLoad();
}

// A full oil load stops the painting that clears oil, whatever the current ship.
void ShipManager::UpdatePainter() {
    Object* v = vacuum.get();
    if (!v) return;
    auto* painter = v->GetComponent<engine::NearbyPainter>();
    if (!painter) return;
    // Reaching the capacity already counts as no room; selling oil or raising the capacity turns
    // the painter on again at the next update.
    const bool room = currentOil < Data().capacityOil;
    if (painter->enabled() != room) painter->SetEnabled(room);
}

void ShipManager::UpdateFullLoad() {
    const ShipKind* kind = FindShipKind(ship);
    if (!kind) return;
    // At capacity 20, a load of 20 is full and 19 is not.
    const bool full = this->*kind->cargo >= Data().*kind->capacity;
    Show(FullText(), full);
    GameEvent::Load(currentOil, currentSaw, full);
    if (Object* owner = HighlightOwner(*this, *kind)) {
        if (auto* h = owner->GetComponent<engine::Highlight>()) {
            h->outlineColor = full ? kFull : kNotFull;
            GameEvent::FullLoad(*h, full);
        }
    }
    if (ship != Ships::Collect || !full) return;
    Tutorial* t = Tutorial::scr.get();
    Object* collect = t ? t->collectTutorial.get() : nullptr;
    // Hiding the collect hint below makes this check fail on the next frame, so the switch to the
    // sell hints is not repeated while that hint stays hidden.
    if (!collect || !collect->activeInHierarchy()) return;
    collect->SetActive(false);
    Show(t->sellTutorial.get(), true);
    Show(t->sellArrow.get(), true);
}

// The weight of a full bag depends on the capacity: 50 at capacity 50, 75 at 100 (h = -25) and 100
// at 150. Beyond that the clamp holds it at 100 before the bag is full. Capacity 0 is handled
// first to avoid dividing by it.
float ShipManager::OilBagFill(int32_t n, int32_t c) {
    if (c == 0) return n > 0 ? 100.0f : 0.0f;
    const int64_t h = (50 - int64_t{c}) / 2;  // truncates towards zero, as authored
    const float peak = static_cast<float>(50 - h);
    return std::clamp(F(n) / F(c) * peak, 0.0f, 100.0f);
}

void ShipManager::ChangeOilBag() {
    const int32_t c = Data().capacityOil;
    if (c == 0 && !warnedOilCapacity) {
        warnedOilCapacity = true;
        engine::Log::Warning(gameObject().Path() +
                             ": SaveData.capacityOil is 0; the oil bag shows empty or full");
    }
    const float fill = OilBagFill(currentOil, c);
    for (const Ref<Object>& piece : oilBagPieces) {
        if (!piece) continue;
        auto* mesh = piece->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        if (!mesh) continue;
        // The two weights add up to 100, so the filled shape fades in as the empty one fades out.
        mesh->SetBlendShapeWeight(0, fill);
        mesh->SetBlendShapeWeight(1, 100 - fill);
    }
}

CS_ENUM(ShipManager::Ships, "Collect", "OilPumper", "Magnet", "Saw");

// `amount` and `warnedOilCapacity` are not registered: the first is worked out in Start, the
// second only limits the warning.
CS_TYPE(ShipManager) {
    CS_FIELD(shipList);
    CS_FIELD(sideShips);
    CS_FIELD(sawBags);
    CS_FIELD(oilBagPieces);
    CS_FIELD(logHolder);
    CS_FIELD(currentMagnet);
    CS_FIELD(currentCollect);
    CS_FIELD(currentOil);
    CS_FIELD(currentSaw);
    CS_FIELD(trashParent);
    CS_FIELD(metalTrashParent);
    CS_FIELD(vacuum);
    CS_FIELD(plasticCollector);
    CS_FIELD(magnet);
    CS_FIELD(magnetRound);
    CS_FIELD(magnetRoundPiece);
    CS_FIELD(magnetMachine);
    CS_FIELD(saw);
    CS_FIELD(doubleSaw);
    CS_FIELD(ship);
    r.Method("ChangeShip", &ShipManager::ChangeShip);
    r.Method("ChangeOilBag", &ShipManager::ChangeOilBag);
}

}  // namespace game
