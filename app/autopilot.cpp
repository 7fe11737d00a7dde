#include "app/autopilot.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/kits/floating_joystick.h"
#include "engine/kits/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/character_move.h"
#include "game/boat/collectable_thrash.h"
#include "game/boat/metal.h"
#include "game/boat/oil_trash.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_wreck.h"
#include "game/boat/ship_changer.h"
#include "game/boat/ship_manager.h"
#include "game/economy/log_sell.h"
#include "game/economy/metal_sell.h"
#include "game/economy/oil_sell.h"
#include "game/economy/plastic_sell.h"
#include "game/economy/upgrade_manager.h"
#include "game/economy/upgrade_zone.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/ui/panel_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace app {

namespace {
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using Ships = game::ShipManager::Ships;

constexpr int kStickPointer = 41;
constexpr int kClickPointer = 42;
constexpr float kStickPixels = 120;      // drag for a full deflection when the stick has no size
constexpr float kArriveDistance = 0.8f;  // world units from a station's path end
constexpr float kCollectReach = 2.5f;    // a partial path this close to trash still picks it up
constexpr int kCollectCandidates = 6;   // nearest pieces whose way by water is compared
constexpr float kStartSnap = 2.5f;
constexpr float kSweepReach = 3.0f;
constexpr float kGrindReach = 8.0f;     // this close to a wreck the saw is at work     // a point of a slick's sweep this close is passed      // a path start this close is where the boat is
constexpr double kReplanSeconds = 0.25;
constexpr double kDecideSeconds = 0.5;
constexpr double kHoldSeconds = 0.7;  // stopped at a station before testing it
constexpr double kFlightWait = 1.5;   // cargo flights after a sale
constexpr int kStationTries = 6;

float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

bool Under(const Object* o, const Object* holder) {
    if (!holder) return false;
    for (const Object* p = o; p; p = p->parentObject())
        if (p == holder) return true;
    return false;
}

Vec3 BoatPosition() { return game::CharacterMove::scr->transform().position(); }

/// Active and not on deck (or on its way there).
bool Floating(const Object* o) {
    if (!o->activeInHierarchy() || o->destroyQueued()) return false;
    if (o->GetComponentInParent<game::ShipManager>()) return false;
    const game::ShipManager* ships = game::ShipManager::scr;
    return !ships || !(Under(o, ships->trashParent) || Under(o, ships->metalTrashParent));
}

/// Trash of this ship type still floating in the canal.
template <class T>
std::vector<Object*> FloatingTrash() {
    std::vector<Object*> out;
    for (T* t : engine::FindObjectsOfType<T>())
        if (Floating(&t->gameObject())) out.push_back(&t->gameObject());
    return out;
}

std::vector<Object*> TrashFor(Ships ship) {
    switch (ship) {
        case Ships::Collect: return FloatingTrash<game::CollectableThrash>();
        case Ships::Magnet: return FloatingTrash<game::Metal>();
        case Ships::OilPumper: return FloatingTrash<game::OilTrash>();
        case Ships::Saw: {
            // A cut log stays where it was, shrunk, with its collider off, until it is sold.
            std::vector<Object*> out;
            for (Object* o : FloatingTrash<game::SawObstacle>()) {
                const auto* c = o->GetComponent<engine::Collider>();
                if (c && c->enabled()) out.push_back(o);
            }
            for (auto* w : engine::FindObjectsOfType<game::ShipWreck>())
                if (!w->broken() && Floating(&w->gameObject())) out.push_back(&w->gameObject());
            return out;
        }
    }
    return {};
}

/// Another ship type with trash left in the canal, in the table's order; the current type
/// when there is none.
Ships NextShip(Ships current) {
    for (const game::ShipKind& k : game::ShipKinds())
        if (k.ship != current && !TrashFor(k.ship).empty()) return k.ship;
    return current;
}

int32_t Cargo(const game::ShipManager& s) {
    const game::ShipKind* k = game::FindShipKind(s.ship);
    return k ? s.*(k->cargo) : 0;
}

int32_t Capacity(const game::ShipManager& s) {
    const game::SaveData* d = game::SA::SaveData.get();
    const game::ShipKind* k = game::FindShipKind(s.ship);
    if (!d || !k) return 10;
    return d->*(k->capacity);
}

/// The stations that buy the cargo of `ship`.
std::vector<Object*> SellStations(Ships ship) {
    std::vector<Object*> out;
    const auto add = [&out](auto list) {
        for (auto* s : list) out.push_back(&s->gameObject());
    };
    switch (ship) {
        case Ships::Collect: add(engine::FindObjectsOfType<game::PlasticSell>()); break;
        case Ships::Magnet: add(engine::FindObjectsOfType<game::MetalSell>()); break;
        case Ships::OilPumper: add(engine::FindObjectsOfType<game::OilSell>()); break;
        case Ships::Saw: add(engine::FindObjectsOfType<game::LogSell>()); break;
    }
    return out;
}

/// Where to drive for a target: a slick is painted away by criss-crossing it, so its point
/// moves over the slick as the boat reaches each one.
Vec3 SweepPoint(const Object& slick, int step) {
    Vec3 size{10, 0, 10};
    if (const auto* m = slick.GetComponent<engine::MeshRenderer>()) size = m->size;
    const Vec3 scale = slick.transform().lossyScale();
    const float hx = 0.35f * std::abs(size.x * scale.x), hz = 0.35f * std::abs(size.z * scale.z);
    static constexpr float kPattern[][2] = {{0, 0},  {-1, -1}, {1, -1}, {1, 0}, {-1, 0},
                                             {-1, 1}, {1, 1},   {0, 1}, {0, -1}};
    const auto& p = kPattern[static_cast<size_t>(step) % std::size(kPattern)];
    return slick.transform().position() + Vec3(p[0] * hx, 0, p[1] * hz);
}

/// The cheapest upgrade step of the current ship, in coins.
int32_t CheapestUpgrade(const game::ShipManager& s) {
    const game::SaveData* d = game::SA::SaveData.get();
    if (!d) return std::numeric_limits<int32_t>::max();
    using game::UpgradeManager;
    const game::ShipKind* k = game::FindShipKind(s.ship);
    if (!k) return std::numeric_limits<int32_t>::max();
    // A maxed part still shows its last price, but there is nothing left to buy.
    const int32_t rangeLevel = d->*(k->range);
    const int32_t range = rangeLevel < UpgradeManager::kMaxLevel ? UpgradeManager::Price(rangeLevel)
                                                                 : std::numeric_limits<int32_t>::max();
    if (s.ship == Ships::Collect) return range;
    const int32_t capLevel =
        UpgradeManager::CapacityLevel(d->*(k->capacity), game::BaseCapacity(*k), 5);
    const int32_t cap = capLevel < UpgradeManager::kMaxLevel ? UpgradeManager::Price(capLevel)
                                                             : std::numeric_limits<int32_t>::max();
    return std::min(range, cap);
}

bool Active(const Object* o) { return o && o->activeInHierarchy(); }

bool Clickable(const Object* o) {
    if (!Active(o)) return false;
    const auto* b = o->GetComponent<engine::Button>();
    return b && b->interactable && o->GetComponent<engine::RectTransform>();
}
}  // namespace

Autopilot::Autopilot(engine::World& world) : world_(world) {}

void Autopilot::Once(const std::string& key, const std::string& message) {
    if (std::find(logged_.begin(), logged_.end(), key) != logged_.end()) return;
    logged_.push_back(key);
    engine::Log::Info("autopilot: " + message);
}

void Autopilot::BeforeFrame(float dt) {
    clock_ += dt;
    releasedNow_ = false;
    if (FeedClick()) return;
    if (ClickWinButton()) return;
    if (!game::CharacterMove::scr || !game::ShipManager::scr) {
        ReleaseStick();
        Once("boat", "waiting for the boat (CharacterMove, ShipManager)");
        return;
    }
    if (!game::CharacterMove::scr->joystickControl()) {
        Once("joystick", "waiting for the boat's joystick");
        return;
    }
    if (clock_ >= nextDecide_ || goal_ == Goal::None) Decide();
    Drive();
}

// A pending click owns the frame: the stick is up while it runs.
bool Autopilot::FeedClick() {
    if (click_.stage == 0) return false;
    ReleaseStick();
    engine::InputState& in = world_.input();
    if (click_.stage == 1) {
        in.PointerDown(kClickPointer, click_.at);
        click_.stage = 2;
    } else {
        in.PointerUp(kClickPointer, click_.at);
        click_.stage = 0;
    }
    return true;
}

void Autopilot::StartClick(const Object& widget) {
    const auto* rt = widget.GetComponent<engine::RectTransform>();
    if (!rt) return;
    click_.at = rt->screenRect().center();
    click_.stage = 1;
    nextClick_ = clock_ + 0.3;
}

bool Autopilot::ClickWinButton() {
    game::PanelManager* panels = game::PanelManager::manager;
    if (!panels) return false;
    for (const auto& holder : panels->allPanels) {
        if (!holder || holder->panelType != game::PanelType::win) continue;
        Object* panel = &holder->gameObject();
        if (!Active(panel)) continue;
        ReleaseStick();
        goal_ = Goal::None;
        if (clock_ < nextClick_) return true;
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>()) {
            if (!Clickable(&b->gameObject())) continue;
            StartClick(b->gameObject());
            nextClick_ = clock_ + 1.0;
            return true;
        }
        Once("next", "the win panel has no clickable button");
        return true;
    }
    return false;
}

bool Autopilot::Blacklisted(const Object* o) const {
    for (const Banned& b : banned_)
        if (b.object.get() == o && clock_ < b.until) return true;
    return false;
}

void Autopilot::Blacklist(const Object* o, float seconds) {
    if (!o) return;
    std::erase_if(banned_, [&](const Banned& b) { return !b.object || clock_ >= b.until; });
    banned_.push_back({const_cast<Object*>(o), clock_ + seconds});
}

bool Autopilot::Reachable(Vec3 from, Vec3 to, float reach) const {
    engine::NavMeshSurface* surface = engine::NavMeshSurface::Current();
    if (!surface) return true;  // no mesh: try the straight line
    engine::NavPath path;
    if (!surface->FindPath(from, to, path) || path.corners.empty()) return false;
    return path.complete || FlatDistance(path.corners.back(), to) <= reach;
}

bool Autopilot::PickCollectTarget() {
    // A target keeps its place until it is taken or given up: choosing afresh on the way
    // flips between pieces on either side of an island and never gets to one.
    Object* current = target_.get();
    if (goal_ == Goal::Collect && current && current->activeInHierarchy() && Floating(current) &&
        !Blacklisted(current))
        return true;
    const Vec3 from = BoatPosition();
    Object* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    std::vector<std::pair<float, Object*>> byDistance;
    for (Object* o : TrashFor(game::ShipManager::scr->ship)) {
        if (Blacklisted(o)) continue;
        byDistance.emplace_back(FlatDistance(from, o->transform().position()), o);
    }
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The few nearest by straight line; the shortest way by water among them wins.
    int tried = 0;
    for (const auto& [d, o] : byDistance) {
        if (d >= bestLength || tried >= kCollectCandidates) break;
        engine::NavPath path;
        engine::NavMeshSurface* surface = engine::NavMeshSurface::Current();
        if (!Reachable(from, o->transform().position(), kCollectReach)) {
            Blacklist(o, 30);
            continue;
        }
        ++tried;
        const float length = surface && surface->FindPath(from, o->transform().position(), path)
                                 ? path.Length()
                                 : d;
        if (length < bestLength) {
            best = o;
            bestLength = length;
        }
    }
    if (!best) return false;
    if (target_.get() != best || goal_ != Goal::Collect) {
        tries_ = 0;
        lastMoveCheck_ = clock_;
        lastPos_ = from;
    }
    goal_ = Goal::Collect;
    target_ = best;
    return true;
}

bool Autopilot::PickStation(Goal goal) {
    const Ships ship = game::ShipManager::scr->ship;
    const Ships other = NextShip(ship);
    std::vector<Object*> stations;
    if (goal == Goal::Sell) stations = SellStations(ship);
    if (goal == Goal::Upgrade)
        for (auto* s : engine::FindObjectsOfType<game::UpgradeZone>())
            stations.push_back(&s->gameObject());
    if (goal == Goal::Change)
        for (auto* s : engine::FindObjectsOfType<game::ShipChanger>())
            if (s->type == other && s->GetComponent<engine::Collider>())
                stations.push_back(&s->gameObject());
    const Vec3 from = BoatPosition();
    Object* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    for (Object* o : stations) {
        if (Blacklisted(o)) continue;
        engine::NavPath path;
        engine::NavMeshSurface* surface = engine::NavMeshSurface::Current();
        float length = FlatDistance(from, o->transform().position());
        if (surface && surface->FindPath(from, o->transform().position(), path))
            length = path.Length();
        if (length < bestLength) {
            best = o;
            bestLength = length;
        }
    }
    if (!best) return false;
    if (goal_ != goal || target_.get() != best) {
        tries_ = 0;
        atStation_ = false;
        lastMoveCheck_ = clock_;
        lastPos_ = from;
    }
    goal_ = goal;
    target_ = best;
    return true;
}

void Autopilot::Decide() {
    nextDecide_ = clock_ + kDecideSeconds;
    game::ShipManager& ships = *game::ShipManager::scr;
    if (game::GlobalSettings::scr && game::GlobalSettings::scr->isGameFinish) {
        ReleaseStick();
        goal_ = Goal::None;
        return;
    }
    // Stations in use keep their goal until they are done.
    if (atStation_ && goal_ != Goal::Collect && target_) return;
    const int32_t cargo = Cargo(ships);
    const int32_t coins = game::SA::SaveData ? game::SA::SaveData->coins : 0;
    if (cargo >= Capacity(ships) && PickStation(Goal::Sell)) return;
    if (cargo == 0 && wantUpgrade_ && coins != upgradeTriedCoins_ &&
        coins >= CheapestUpgrade(ships) && PickStation(Goal::Upgrade))
        return;
    wantUpgrade_ = false;
    if (PickCollectTarget()) return;
    if (cargo > 0 && PickStation(Goal::Sell)) return;
    if (cargo > 0) Once("nosell", "no reachable sell station for the cargo");
    const Ships other = NextShip(ships.ship);
    if (cargo == 0 && other != ships.ship) {
        if (PickStation(Goal::Change)) return;
        if (ClickShipButton()) return;
        Once("nochange", "trash needs the other ship but no changer is reachable");
    }
    if (goal_ != Goal::None) ReleaseStick();
    goal_ = Goal::None;
    target_ = nullptr;
}

// The ship-changer button opens its canvas; the canvas's button of the other type changes.
bool Autopilot::ClickShipButton() {
    game::GlobalSettings* gs = game::GlobalSettings::scr;
    if (!gs || clock_ < nextClick_) return false;
    const Ships other = NextShip(game::ShipManager::scr->ship);
    for (auto* changer : engine::FindObjectsOfType<game::ShipChanger>()) {
        if (changer->type != other || !Clickable(&changer->gameObject())) continue;
        StartClick(changer->gameObject());
        return true;
    }
    Object* button = gs->shipChangerButton;
    if (!Clickable(button)) return false;
    StartClick(*button);
    return true;
}

void Autopilot::Drive() {
    // Trash picked up rides on deck: it is no target any more.
    const bool gone =
        !target_ || !target_->activeInHierarchy() || (goal_ == Goal::Collect && !Floating(target_));
    if (goal_ == Goal::None || gone) {
        goal_ = Goal::None;
        atStation_ = false;
        nextDecide_ = clock_;
        return ReleaseStick();
    }
    const Vec3 boat = BoatPosition();
    targetPos_ = target_->transform().position();
    if (goal_ == Goal::Collect && target_->GetComponent<game::OilTrash>()) {
        if (sweepTarget_.get() != target_.get()) {
            sweepTarget_ = target_;
            sweepStep_ = 0;
        }
        if (FlatDistance(boat, SweepPoint(*target_, sweepStep_)) < kSweepReach) {
            ++sweepStep_;
            nextReplan_ = clock_;
        }
        targetPos_ = SweepPoint(*target_, sweepStep_);
    }
    if (atStation_) return Arrived();
    if (clock_ < nudgeUntil_) {
        const Vec3 d = targetPos_ - boat;
        return Steer({d.x, d.z}, 0.5f);
    }
    engine::NavMeshSurface* surface = engine::NavMeshSurface::Current();
    if (clock_ >= nextReplan_) {
        nextReplan_ = clock_ + kReplanSeconds;
        engine::NavPath path;
        path_.clear();
        if (surface && surface->FindPath(boat, targetPos_, path))
            path_ = path.corners;
        else
            path_ = {boat, targetPos_};
    }
    // Stuck against a bank or a boat: give up this target for a while.
    if (clock_ - lastMoveCheck_ > 2.5) {
        // Grinding a wreck holds the boat in place on purpose.
        const bool grinding = target_->GetComponent<game::ShipWreck>() &&
                              FlatDistance(boat, targetPos_) < kGrindReach;
        const bool stuck = FlatDistance(boat, lastPos_) < 0.3f && !grinding;
        lastMoveCheck_ = clock_;
        lastPos_ = boat;
        if (stuck && goal_ == Goal::Collect) {
            Blacklist(target_, 20);
            goal_ = Goal::None;
            return ReleaseStick();
        }
    }
    const Vec3 end = path_.empty() ? targetPos_ : path_.back();
    const float toEnd = FlatDistance(boat, end);
    if (goal_ != Goal::Collect && toEnd < kArriveDistance) {
        ReleaseStick();
        atStation_ = true;
        holdUntil_ = clock_ + kHoldSeconds;
        return;
    }
    // The path starts where the boat's position snaps onto the mesh, which may lie a little
    // aside: heading back to it would circle it for ever, so a close start counts as reached.
    Vec3 next = end;
    for (size_t i = 0; i < path_.size(); ++i) {
        const float reached = i == 0 && path_.size() > 1 ? kStartSnap : 0.4f;
        if (FlatDistance(boat, path_[i]) > reached) {
            next = path_[i];
            break;
        }
    }
    const Vec3 d = next - boat;
    // Slow down for stations so the boat stops inside the trigger.
    const float strength = goal_ == Goal::Collect ? 1.0f : std::clamp(toEnd / 3.0f, 0.35f, 1.0f);
    Steer({d.x, d.z}, strength);
}

// Stopped at a station: wait, then see whether it did its job.
void Autopilot::Arrived() {
    ReleaseStick();
    if (clock_ < holdUntil_) return;
    game::ShipManager& ships = *game::ShipManager::scr;
    const auto done = [&] {
        atStation_ = false;
        goal_ = Goal::None;
        target_ = nullptr;
        nextDecide_ = clock_;
    };
    switch (goal_) {
        case Goal::Sell:
            if (Cargo(ships) == 0) {
                if (saleDoneAt_ < 0) saleDoneAt_ = clock_;
                if (clock_ - saleDoneAt_ < kFlightWait) return;
                saleDoneAt_ = -1;
                wantUpgrade_ = true;
                return done();
            }
            break;
        case Goal::Upgrade: {
            game::GlobalSettings* gs = game::GlobalSettings::scr;
            const bool open = gs && (Active(gs->UpgradeCanvas) || Active(gs->UpgradeCanvasPlastic));
            if (open) {
                if (clock_ < nextClick_) return;
                if (ClickGreenButtons()) return;
                upgradeTriedCoins_ = game::SA::SaveData ? game::SA::SaveData->coins : 0;
                wantUpgrade_ = false;
                return done();
            }
            break;
        }
        case Goal::Change:
            if (TrashFor(ships.ship).size() > 0 || Cargo(ships) > 0) return done();
            break;
        default:
            return done();
    }
    // Not done yet: edge towards the station's centre and stop again.
    if (++tries_ > kStationTries) {
        Once("station" + std::to_string(static_cast<int>(goal_)),
             "a station did nothing after several stops: " + target_->Path());
        if (goal_ == Goal::Upgrade) {
            upgradeTriedCoins_ = game::SA::SaveData ? game::SA::SaveData->coins : 0;
            wantUpgrade_ = false;
        }
        Blacklist(target_, 15);
        return done();
    }
    atStation_ = false;
    nudgeUntil_ = clock_ + 0.3;
    nextReplan_ = clock_ + 0.3;
}

bool Autopilot::ClickGreenButtons() {
    game::UpgradeManager* shown = nullptr;
    for (auto* m : engine::FindObjectsOfType<game::UpgradeManager>())
        if (Active(&m->gameObject())) shown = m;
    if (!shown) return false;
    // A maxed part keeps its green button (with the last price) under the max badge; a click
    // there buys nothing, and clicking it again would hold the boat at the station for good.
    const std::pair<Object*, bool> buttons[] = {
        {shown->rangeGreenButton.get(), shown->canUpgradeRange},
        {shown->capacityGreenButton.get(), shown->canUpgradeCapacity}};
    for (const auto& [green, buys] : buttons) {
        if (!buys || !Clickable(green)) continue;
        StartClick(*green);
        return true;
    }
    return false;
}

void Autopilot::Steer(Vec2 dir, float strength) {
    const float length = glm::length(dir);
    if (!(length > 1e-4f)) return ReleaseStick();
    auto* stick = game::CharacterMove::scr->joystickControl();
    const auto* area = stick ? stick->GetComponent<engine::RectTransform>() : nullptr;
    if (!area || !Active(&stick->gameObject())) {
        Once("stickarea", "the joystick has no active area to press");
        return;
    }
    engine::InputState& in = world_.input();
    if (!stickDown_) {
        if (releasedNow_) return;
        const engine::Rect r = area->screenRect();
        stickOrigin_ = {r.x + r.width * 0.5f, r.y + r.height * 0.3f};
        in.PointerDown(kStickPointer, stickOrigin_);
        stickDown_ = true;
    }
    // A drag just past the background's rim is a full deflection.
    float rim = kStickPixels;
    if (const engine::RectTransform* bg = stick->background.get()) {
        const engine::Canvas* canvas = bg->rootCanvas();
        const engine::Vec2 size = bg->rect().size() * (canvas ? canvas->scaleFactor() : 1.0f);
        if (std::min(size.x, size.y) > 2) rim = std::min(size.x, size.y) * 0.55f;
    }
    in.PointerMove(kStickPointer, stickOrigin_ + dir / length * (rim * strength));
}

void Autopilot::ReleaseStick() {
    if (!stickDown_) return;
    world_.input().PointerUp(kStickPointer, stickOrigin_);
    stickDown_ = false;
    releasedNow_ = true;
}

}  // namespace app
