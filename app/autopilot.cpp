#include "app/autopilot.h"

#include "app/autopilot_nearest.h"
#include "app/autopilot_target.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/kits/floating_joystick.h"
#include "engine/kits/nav_mesh_surface.h"
#include "engine/kits/paintable_surface.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/character_move.h"
#include "game/boat/collectable_thrash.h"
#include "game/boat/metal.h"
#include "game/boat/oil_trash.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_changer.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/boat/ship_wreck.h"
#include "game/economy/log_sell.h"
#include "game/economy/metal_sell.h"
#include "game/economy/plastic_sell.h"
#include "game/economy/upgrade_manager.h"
#include "game/economy/upgrade_zone.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/ui/button_click.h"
#include "game/ui/panel_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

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
constexpr float kStartSnap = 2.5f;      // a path start this close is where the boat is
constexpr double kReplanSeconds = 0.25;
constexpr double kDecideSeconds = 0.5;
constexpr double kHoldSeconds = 0.7;  // stopped at a station before testing it
constexpr double kFlightWait = 1.5;   // cargo flights after a sale
constexpr int kStationTries = 6;
constexpr float kSweepOvershoot = 8.0f;
// A run through a log ends 2 m before its end, once the boat is 5 m past the log (the saw
// rides about 4.5 m ahead of the boat's centre), or after 6 s (a bank in the way).
constexpr float kRunEnd = 2.0f;
constexpr float kRunPast = 5.0f;
constexpr double kRunSeconds = 6.0;
constexpr float kSlickNear = 18.0f;  // closer than this to a slick's centre, sweep straight  // metres past the slick's unpainted spot
constexpr float kGrindReach = 3.0f;     // saw this close to a wreck's centre is inside it
constexpr double kGrindSeconds = 8.0;   // the default wreck breaks after 5 s of contact
// A piece chased this long without taking it is orbited, not reached (the aim inside the
// boat's turning circle): leave it for a while and come back from another side.
constexpr double kChaseSeconds = 30.0;

float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 BoatPosition() { return game::CharacterMove::scr->transform().position(); }

/// Trash of this ship type still floating in the canal. Pieces mostly share a parent: its
/// line up is walked once for a run of them.
template <class T>
std::vector<Object*> FloatingTrash() {
    std::vector<Object*> out;
    const Object* lastParent = nullptr;
    bool lastParentOffDeck = true;
    for (T* t : engine::FindObjectsOfType<T>()) {
        Object* o = &t->gameObject();
        if (!o->activeInHierarchy() || o->destroyQueued() || !OffDeckItself(o)) continue;
        const Object* parent = o->parentObject();
        if (parent != lastParent) {
            lastParent = parent;
            lastParentOffDeck = OffDeck(parent);
        }
        if (lastParentOffDeck) out.push_back(o);
    }
    return out;
}

/// Logs still lying in the canal: a cut log stays where it was with its collider off.
std::vector<Object*> LyingLogs() {
    std::vector<Object*> out;
    for (game::SawObstacle* log : engine::FindObjectsOfType<game::SawObstacle>()) {
        const auto* c = log->GetComponent<engine::Collider>();
        if (c && c->enabled() && log->gameObject().activeInHierarchy()) out.push_back(&log->gameObject());
    }
    return out;
}

/// Wrecks the saw has not ground down yet.
std::vector<Object*> StandingWrecks() {
    std::vector<Object*> out;
    for (game::ShipWreck* w : engine::FindObjectsOfType<game::ShipWreck>())
        if (!w->broken()) out.push_back(&w->gameObject());
    return out;
}

/// Trash of any kind that is still there to take.
bool StillTrash(const Object& o) {
    if (!o.activeInHierarchy() || o.destroyQueued()) return false;
    if (const auto* slick = o.GetComponent<game::OilTrash>()) return slick->enabled();
    if (const auto* wreck = o.GetComponent<game::ShipWreck>()) return !wreck->broken();
    if (o.GetComponent<game::SawObstacle>()) {
        const auto* c = o.GetComponent<engine::Collider>();
        return c && c->enabled();
    }
    return Floating(&o);
}

/// Slicks not yet pumped away.
std::vector<Object*> Slicks() {
    std::vector<Object*> out;
    for (game::OilTrash* t : engine::FindObjectsOfType<game::OilTrash>())
        if (t->enabled()) out.push_back(&t->gameObject());
    return out;
}

/// Every piece of T on an active object, in any order, by distance from `from`; whether it
/// still floats is left to be checked (Floating) as it comes up.
template <class T>
void AddMaybeFloating(Vec3 from, std::vector<NearTrash>& pool) {
    for (T* t : engine::FindObjectsOfTypeAnyOrder<T>()) {
        Object* o = &t->gameObject();
        pool.push_back({FlatDistance(from, o->transform().position()), o, true});
    }
}

/// What `find` lists, by distance from `from`.
template <std::vector<Object*> (*find)()>
void AddFound(Vec3 from, std::vector<NearTrash>& pool) {
    for (Object* o : find())
        pool.push_back({FlatDistance(from, o->transform().position()), o, false});
}

/// How the autopilot finds what is left of each trash kind, by the behaviour that marks it:
/// the list itself, in walk order, and what may be on it by distance (unchecked entries still
/// have to pass Floating).
struct TrashFinder {
    std::string_view behaviour;
    std::vector<Object*> (*find)();
    void (*addNear)(Vec3 from, std::vector<NearTrash>& pool);
};
constexpr TrashFinder kTrashFinders[] = {
    {"CollectableThrash", FloatingTrash<game::CollectableThrash>,
     AddMaybeFloating<game::CollectableThrash>},
    {"Metal", FloatingTrash<game::Metal>, AddMaybeFloating<game::Metal>},
    {"OilTrash", Slicks, AddFound<Slicks>},
    {"SawObstacle", LyingLogs, AddFound<LyingLogs>},
    {"ShipWreck", StandingWrecks, AddFound<StandingWrecks>},
};

/// What is left of the trash the ship type clears, kind by kind in its row's order.
std::vector<Object*> TrashFor(Ships ship) {
    const game::ShipKind* kind = game::FindShipKind(ship);
    if (!kind) return {};
    std::vector<Object*> all;
    for (const game::ShipKind::Trash& t : kind->trash) {
        if (!t.behaviour) continue;
        for (const TrashFinder& f : kTrashFinders)
            if (f.behaviour == t.behaviour)
                for (Object* o : f.find()) all.push_back(o);
    }
    return all;
}

/// TrashFor(ship)'s pieces by distance from `from`, among unchecked entries that may fail
/// `Floating`.
std::vector<NearTrash> NearTrashFor(Ships ship, Vec3 from) {
    std::vector<NearTrash> pool;
    const game::ShipKind* kind = game::FindShipKind(ship);
    if (!kind) return pool;
    for (const game::ShipKind::Trash& t : kind->trash) {
        if (!t.behaviour) continue;
        for (const TrashFinder& f : kTrashFinders)
            if (f.behaviour == t.behaviour) f.addNear(from, pool);
    }
    return pool;
}

/// The path to `to` when the boat can get there or within `reach` of it; no mesh: the
/// straight line, with an empty path.
bool Reachable(Vec3 from, Vec3 to, float reach, engine::NavPath& path) {
    engine::NavMeshSurface* surface = engine::NavMeshSurface::Current();
    if (!surface) return true;  // no mesh: try the straight line
    if (!surface->FindPath(from, to, path) || path.corners.empty()) return false;
    return path.complete || FlatDistance(path.corners.back(), to) <= reach;
}

int32_t Cargo(const game::ShipManager& s) {
    const game::ShipKind* k = game::FindShipKind(s.ship);
    return k ? s.*k->cargo : 0;
}

int32_t Capacity(const game::ShipManager& s) {
    const game::ShipKind* k = game::FindShipKind(s.ship);
    if (!k) return 10;
    return game::SA::Data().*k->capacity;
}

/// The cheapest upgrade step of the current ship, in coins.
int32_t CheapestUpgrade(const game::ShipManager& s) {
    const game::SaveData* d = &game::SA::Data();
    const game::ShipKind* k = game::FindShipKind(s.ship);
    constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
    if (!k) return kNever;
    using game::UpgradeManager;
    const int32_t r = d->*k->range;
    const int32_t range = r < UpgradeManager::kMaxLevel ? UpgradeManager::Price(r) : kNever;
    if (k->upgradeIcon < 0) return range;  // the collector's one combined step
    const int32_t capLevel = UpgradeManager::CapacityLevel(d->*k->capacity, game::BaseCapacity(*k), 5);
    const int32_t cap = capLevel < UpgradeManager::kMaxLevel ? UpgradeManager::Price(capLevel) : kNever;
    return std::min(range, cap);
}

/// Whether the station would take this cargo: logs go two to a bag, so one log alone waits
/// unless it is the last wood of the level.
bool Sellable(const game::ShipManager& s, int32_t cargo) {
    return s.ship == Ships::Saw ? game::LogSell::Sellable(cargo) : cargo >= 1;
}

bool Active(const Object* o) { return o && o->activeInHierarchy(); }

// The game's buttons act through ButtonClick; a plain engine button still counts.
bool Clickable(const Object* o) {
    if (!Active(o) || !o->GetComponent<engine::RectTransform>()) return false;
    if (o->GetComponent<game::ButtonClick>()) return true;
    const auto* b = o->GetComponent<engine::Button>();
    return b && b->interactable;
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
    game::PanelManager* panels = game::PanelManager::manager.get();
    if (!panels) return false;
    for (const auto& ref : panels->allPanels) {
        const game::PanelTypeHolder* holder = ref.get();
        if (!holder || holder->panelType != game::PanelType::win) continue;
        Object* panel = &holder->gameObject();
        if (!Active(panel)) continue;
        ReleaseStick();
        goal_ = Goal::None;
        if (clock_ < nextClick_) return true;
        for (engine::Behaviour* b : panel->GetComponentsInChildren<game::ButtonClick>()) {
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

bool Autopilot::PickCollectTarget() {
    // A target keeps its place until it is taken or given up: choosing afresh on the way
    // flips between pieces on either side of an island and never gets to one.
    Object* current = target_.get();
    const bool slick = current && current->GetComponent<game::OilTrash>();
    if (goal_ == Goal::Collect && current && !slick && clock_ - chaseSince_ > kChaseSeconds) {
        Blacklist(current, 20);
        current = nullptr;
    }
    if ((goal_ == Goal::Collect || goal_ == Goal::Grind) && current && !Blacklisted(current) &&
        StillTrash(*current)) {
        AimAtSlick();
        AimThroughLog();
        return true;
    }
    const Vec3 from = BoatPosition();
    const Ships ship = game::ShipManager::scr->ship;
    // The few nearest by straight line; the shortest way by water among them wins. Pieces out
    // of reach are banned once the pick is over (the pick itself reads the bans as they were).
    Object* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    int tried = 0;
    std::vector<Object*> unreachable;
    const auto start = [&] {
        best = nullptr;
        bestLength = std::numeric_limits<float>::max();
        tried = 0;
        unreachable.clear();
    };
    const auto stop = [&](float d) { return d >= bestLength || tried >= kCollectCandidates; };
    const auto weigh = [&](float d, Object* o) {
        engine::NavPath path;
        if (!Reachable(from, o->transform().position(), kCollectReach, path)) {
            unreachable.push_back(o);
            return;
        }
        ++tried;
        const float length = engine::NavMeshSurface::Current() ? path.Length() : d;
        if (length < bestLength) {
            best = o;
            bestLength = length;
        }
    };
    const auto keep = [&](const NearTrash& n) {
        return !Blacklisted(n.object) && (!n.unchecked || Floating(n.object));
    };
    if (!VisitNearestFirst(NearTrashFor(ship, from), keep, stop, weigh)) {
        // Pieces as far as each other: the sort's order among them decides, as it always has.
        start();
        std::vector<std::pair<float, Object*>> byDistance;
        for (Object* o : TrashFor(ship)) {
            if (Blacklisted(o)) continue;
            byDistance.emplace_back(FlatDistance(from, o->transform().position()), o);
        }
        std::sort(byDistance.begin(), byDistance.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, o] : byDistance) {
            if (stop(d)) break;
            weigh(d, o);
        }
    }
    for (Object* o : unreachable) Blacklist(o, 30);
    if (!best) return false;
    const Goal goal = best->GetComponent<game::ShipWreck>() ? Goal::Grind : Goal::Collect;
    if (target_.get() != best || goal_ != goal) {
        tries_ = 0;
        atStation_ = false;
        lastMoveCheck_ = clock_;
        lastPos_ = from;
        chaseSince_ = clock_;
    }
    goal_ = goal;
    target_ = best;
    AimAtSlick();
    AimThroughLog();
    return true;
}

// The saw sits at the bow: drive through a log, not onto it, so the saw meets it head on.
void Autopilot::AimThroughLog() {
    if (!target_ || !target_->GetComponent<game::SawObstacle>()) return;
    const Vec3 log = target_->transform().position();
    const Vec3 boat = BoatPosition();
    // A run keeps its end until the boat gets there: aimed afresh from the boat, the point
    // flips behind it as soon as the hull is over the log, and the boat turns back with its
    // saw, at the bow, never having met the log.
    if (aimLog_.get() == target_.get() && clock_ < runUntil_) {
        const Vec3 run = aim_ - log;
        const float past = glm::dot(Vec2(boat.x - log.x, boat.z - log.z), glm::normalize(Vec2(run.x, run.z)));
        if (past < kRunPast && FlatDistance(boat, aim_) > kRunEnd) {
            aimed_ = true;
            return;
        }
    }
    aimLog_ = target_;
    runUntil_ = clock_ + kRunSeconds;
    Vec3 way{log.x - boat.x, 0, log.z - boat.z};
    const float len = glm::length(way);
    way = len > 0.5f ? way / len : game::CharacterMove::scr->transform().forward();
    aim_ = log + way * kSweepOvershoot;
    aimed_ = true;
}

// A slick is painted where the vacuum passes: head for its unpainted part nearest the vacuum.
void Autopilot::AimAtSlick() {
    aimed_ = false;
    const auto* surface = target_ ? target_->GetComponent<engine::PaintableSurface>() : nullptr;
    if (!surface) return;
    const game::ShipManager& ships = *game::ShipManager::scr;
    const Vec3 from = ships.vacuum ? ships.vacuum->transform().position() : BoatPosition();
    Vec3 spot;
    aimed_ = surface->NearestUnpainted(from, spot);
    if (!aimed_) return;
    // Sweep lanes along world z, the canal's way: drive past the spot so the vacuum at the bow
    // goes over it, and turn only once the boat itself is well past it (the vacuum swings
    // with the heading, so it cannot decide the turn). A lane stays inside the canal.
    const Vec3 boat = BoatPosition();
    const float ahead = (spot.z - boat.z) * sweepDir_;
    if (ahead < -(kSweepOvershoot - 2.0f)) sweepDir_ = -sweepDir_;
    aim_ = Vec3(spot.x, spot.y, spot.z + sweepDir_ * kSweepOvershoot);
}

bool Autopilot::PickStation(Goal goal) {
    const Ships ship = game::ShipManager::scr->ship;
    const game::ShipKind* kind = game::FindShipKind(ship);
    std::vector<Object*> stations;
    if (goal == Goal::Sell && kind)
        for (engine::Behaviour* b : engine::FindBehavioursByType(
                 [kind](engine::Behaviour* x) { return x->type().name == kind->sellStation; }))
            stations.push_back(&b->gameObject());
    if (goal == Goal::Upgrade)
        for (auto* s : engine::FindObjectsOfType<game::UpgradeZone>())
            stations.push_back(&s->gameObject());
    if (goal == Goal::Change)
        for (auto* s : engine::FindObjectsOfType<game::ShipChanger>())
            if (s->type == wanted_ && s->GetComponent<engine::Collider>())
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
    const int32_t coins = game::SA::Data().coins;
    if (cargo >= Capacity(ships) && PickStation(Goal::Sell)) return;
    if (cargo == 0 && wantUpgrade_ && coins != upgradeTriedCoins_ &&
        coins >= CheapestUpgrade(ships) && PickStation(Goal::Upgrade))
        return;
    wantUpgrade_ = false;
    if (PickCollectTarget()) return;
    if (Sellable(ships, cargo) && PickStation(Goal::Sell)) return;
    if (Sellable(ships, cargo)) Once("nosell", "no reachable sell station for the cargo");
    if (cargo == 0 && PickOtherShip()) {
        if (PickStation(Goal::Change)) return;
        if (ClickShipButton()) return;
        Once("nochange", "trash needs another ship but no changer is reachable");
    }
    if (goal_ != Goal::None) ReleaseStick();
    goal_ = Goal::None;
    target_ = nullptr;
}

// Another ship type with a sellable load still on board comes first (a changer pad the boat
// stopped on may have switched away from it before the sale); then the first, in the table's order, that
// still has trash in the canal.
bool Autopilot::PickOtherShip() {
    const game::ShipManager& ships = *game::ShipManager::scr;
    const Ships ship = ships.ship;
    for (const game::ShipKind& k : game::ShipKinds()) {
        const int32_t cargo = ships.*k.cargo;
        const bool sellable = k.ship == Ships::Saw ? game::LogSell::Sellable(cargo) : cargo >= 1;
        if (k.ship == ship || !sellable) continue;
        wanted_ = k.ship;
        return true;
    }
    for (const game::ShipKind& k : game::ShipKinds()) {
        if (k.ship == ship || TrashFor(k.ship).empty()) continue;
        wanted_ = k.ship;
        return true;
    }
    return false;
}

// The ship-changer button opens its canvas; the canvas's button of the other type changes.
bool Autopilot::ClickShipButton() {
    game::GlobalSettings* gs = game::GlobalSettings::scr.get();
    if (!gs || clock_ < nextClick_) return false;
    for (auto* changer : engine::FindObjectsOfType<game::ShipChanger>()) {
        if (changer->type != wanted_ || !Clickable(&changer->gameObject())) continue;
        StartClick(changer->gameObject());
        return true;
    }
    Object* button = gs->shipChangerButton.get();
    if (!Clickable(button)) return false;
    StartClick(*button);
    return true;
}

void Autopilot::Drive() {
    // Trash picked up rides on deck: it is no target any more. Nothing here destroys objects,
    // so the target is looked up once. A log whose collider is gone is cut.
    Object* const target = target_.get();
    const TargetLook::Facts* facts = target ? &look_.Of(target) : nullptr;
    const game::OilTrash* oil = facts ? facts->slick : nullptr;
    const bool slick = oil != nullptr;
    const bool log = facts && facts->log;
    const bool gone = !target || !target->activeInHierarchy() ||
                      (goal_ == Goal::Collect && !slick && !log && !facts->floating) ||
                      (slick && (!aimed_ || !oil->enabled())) ||
                      (log && (!facts->collider || !facts->collider->enabled()));
    if (goal_ == Goal::None || gone) {
        goal_ = Goal::None;
        atStation_ = false;
        nextDecide_ = clock_;
        return ReleaseStick();
    }
    const Vec3 boat = BoatPosition();
    targetPos_ = slick || log ? aim_ : target->transform().position();
    if (atStation_) return Arrived();
    // Grinding: stop once the saw is over the wreck.
    if (goal_ == Goal::Grind && SawOnTarget()) {
        ReleaseStick();
        atStation_ = true;
        holdUntil_ = clock_ + kHoldSeconds;
        return;
    }
    if (clock_ < nudgeUntil_) {
        const Vec3 d = targetPos_ - boat;
        return Steer({d.x, d.z}, 0.5f);
    }
    engine::NavMeshSurface* surface = engine::NavMeshSurface::Current();
    if (clock_ >= nextReplan_) {
        nextReplan_ = clock_ + kReplanSeconds;
        engine::NavPath path;
        path_.clear();
        // A slick lies in open water: sweep it in straight lanes, even near the banks where
        // the navigation mesh stops short of the water's edge.
        const bool swept = slick || log;
        const bool near = swept && FlatDistance(boat, target->transform().position()) < kSlickNear;
        if (swept && !near && surface &&
            surface->FindPath(boat, target->transform().position(), path))
            path_ = path.corners;
        else if (!swept && surface && surface->FindPath(boat, targetPos_, path))
            path_ = path.corners;
        else
            path_ = {targetPos_};
    }
    // Stuck against a bank or a boat: give up this target for a while.
    if (clock_ - lastMoveCheck_ > 2.5) {
        const bool stuck = FlatDistance(boat, lastPos_) < 0.3f;
        lastMoveCheck_ = clock_;
        lastPos_ = boat;
        if (stuck && (goal_ == Goal::Collect || goal_ == Goal::Grind)) {
            Blacklist(target, 20);
            goal_ = Goal::None;
            return ReleaseStick();
        }
        // A press that moved nothing (one made while the level fades in lands on the fade,
        // not the joystick) is let go, and the next frame presses again; held, it would
        // steer nothing for good.
        if (stuck) return ReleaseStick();
    }
    const Vec3 end = path_.empty() ? targetPos_ : path_.back();
    const float toEnd = FlatDistance(boat, end);
    if (goal_ != Goal::Collect && goal_ != Goal::Grind && toEnd < kArriveDistance) {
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
    const bool cruise = goal_ == Goal::Collect || goal_ == Goal::Grind;
    const float strength = cruise ? 1.0f : std::clamp(toEnd / 3.0f, 0.35f, 1.0f);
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
            game::GlobalSettings* gs = game::GlobalSettings::scr.get();
            const bool open =
                gs && (Active(gs->UpgradeCanvas.get()) || Active(gs->UpgradeCanvasPlastic.get()));
            if (open) {
                if (clock_ < nextClick_) return;
                if (ClickGreenButtons()) return;
                upgradeTriedCoins_ = game::SA::Data().coins;
                wantUpgrade_ = false;
                return done();
            }
            break;
        }
        case Goal::Change:
            if (ships.ship == wanted_) return done();
            break;
        case Goal::Grind: {
            const auto* wreck = target_->GetComponent<game::ShipWreck>();
            if (!wreck || wreck->broken()) return done();
            // The saw grinds while it stays in the wreck; wait there, or edge closer.
            if (SawOnTarget() && clock_ - holdUntil_ < kGrindSeconds) return;
            break;
        }
        default:
            return done();
    }
    // Not done yet: edge towards the station's centre and stop again.
    if (++tries_ > kStationTries) {
        Once("station" + std::to_string(static_cast<int>(goal_)),
             "a station did nothing after several stops: " + target_->Path());
        if (goal_ == Goal::Upgrade) {
            upgradeTriedCoins_ = game::SA::Data().coins;
            wantUpgrade_ = false;
        }
        Blacklist(target_.get(), 15);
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

bool Autopilot::SawOnTarget() const {
    const game::ShipManager& ships = *game::ShipManager::scr;
    const Object* saw = Active(ships.doubleSaw.get()) ? ships.doubleSaw.get() : ships.saw.get();
    if (!saw || !target_) return false;
    return FlatDistance(saw->transform().position(), target_->transform().position()) < kGrindReach;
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
