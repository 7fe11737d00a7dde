/*
 * Builds the game's content without playing it and collects every rule it breaks as one line of
 * text. CheckContent loads the scenes listed in build.json, takes from the level scene what all
 * levels share (SceneFacts), then checks the other resource files and each level template in turn.
 * For a template, Gather walks the tree once into LevelFacts, and the rule checks read that
 * instead of walking again. Both fact structs hold bare pointers into built object trees, so those
 * trees must outlive them. RunContentCheck prints the lines and turns them into an exit code.
 */
#include "app/content_check.h"

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/kits/nav_mesh.h"
#include "engine/kits/nav_mesh_bake.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/boat/character_move.h"
#include "game/boat/ship_change_canvas.h"
#include "game/boat/ship_change_tutorlal_trigger.h"
#include "game/boat/ship_changer.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/boat/ships_offered.h"
#include "game/economy/upgrade_zone.h"
#include "game/framework/save_data.h"
#include "game/level/canal.h"
#include "game/level/level_settings.h"
#include "game/level/level_spawn_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::Object;
using Ships = game::ShipManager::Ships;

// CheckTool requires these layers on the colliders of the magnet tools and the saw tools, and
// prints the number when one differs.
constexpr int kMagnetLayer = 6;
constexpr int kSawLayer = 7;
// How close the boat's path must come to a piece for its tool to take it, metres in x/z.
constexpr float kReach = 5.0f;

/// One row per kind of trash: the behaviour that marks it, the ship that clears it and the
/// station that buys it, read from the ship-kind table.
struct TrashKind {
    // Compared with a behaviour's registered type name, so it must match that spelling exactly.
    const char* behaviour;
    // The word for this trash in messages and the key of LevelFacts::kinds; CheckHints looks up
    // "plastic" by it.
    const char* kind;
    Ships ship;
    const char* station;
};
// Flattens the ship-kind table, so a ship that clears two kinds of trash gives two rows with the
// same ship and station. The list is built on the first call and never changed, which is why
// KindOf can hand out pointers into it.
const std::vector<TrashKind>& TrashKinds() {
    static const std::vector<TrashKind> kinds = [] {
        std::vector<TrashKind> out;
        for (const game::ShipKind& k : game::ShipKinds())
            for (const game::ShipKind::Trash& t : k.trash)
                if (t.behaviour) out.push_back({t.behaviour, t.word, k.ship, k.sellStation});
        return out;
    }();
    return kinds;
}

// Falls back to "?" so that a message can still be written for a ship the table does not hold.
const char* ShipName(Ships s) {
    const game::ShipKind* k = game::FindShipKind(s);
    return k ? k->name : "?";
}

/// Problems in the order found.
class Report {
public:
    // An empty path stands for the root, so a problem of the file as a whole reads "file: <root>:
    // message".
    void Add(const std::string& file, const std::string& path, const std::string& message) {
        lines.push_back(file + ": " + (path.empty() ? "<root>" : path) + ": " + message);
    }
    // Loader errors are appended here directly, as whole lines, without going through Add.
    std::vector<std::string> lines;
};

// Visits a parent before its children, and inactive objects too; callers that care about activity
// test it themselves. `f` must not add or remove children of the visited objects, since the loop
// is iterating over them.
void Walk(Object& o, const std::function<void(Object&)>& f) {
    f(o);
    for (auto& c : o.children()) Walk(*c, f);
}

/// Active itself and in every parent, as it will be when the level is spawned.
bool ActiveInTree(const Object& o) {
    // Reads each object's own flag up the chain, because a template that is only built has not
    // been spawned into a world.
    for (const Object* p = &o; p; p = p->parentObject())
        if (!p->activeSelf()) return false;
    return true;
}

/// The path of `o` below `root`, as content references write it ("" for the root).
std::string PathIn(const Object& o, const Object& root) {
    std::string path;
    // Names are put in front while climbing: for a piece "Can" in a group "Left" directly below
    // the root, the path goes from "Can" to "Left/Can". The root's own name is left out. An object
    // outside `root` gets the names of all its parents up to the top.
    for (const Object* p = &o; p && p != &root; p = p->parentObject())
        path = path.empty() ? p->name() : p->name() + "/" + path;
    return path;
}

// Works on type names rather than C++ types, so that names from the ship-kind table can be tested
// without a class for each.
bool Has(const Object& o, const std::string& type) {
    for (auto& b : o.behaviours())
        if (b->type().name == type) return true;
    return false;
}

// Gives the row for a trash object, or null for anything else. The first behaviour that matches a
// row decides. Activity plays no part, so CheckRegistry can also use this on registered pieces
// that start inactive.
const TrashKind* KindOf(const Object& o) {
    for (auto& b : o.behaviours())
        for (const TrashKind& k : TrashKinds())
            if (b->type().name == k.behaviour) return &k;
    // A RandomTrash group of log variants is carried and sold whole: the group is the piece.
    if (Has(o, "RandomTrash") && !o.children().empty() &&
        std::all_of(o.children().begin(), o.children().end(),
                    [](const auto& c) { return Has(*c, "SawObstacle"); }))
        for (const TrashKind& k : TrashKinds())
            if (std::string(k.behaviour) == "SawObstacle") return &k;
    return nullptr;
}

/// What the level scene tells about every level.
struct SceneFacts {
    // The three pointers below stay null, and the start unset, when the level scene lacks that
    // component; each check that needs one tests it first. They point into the scene kept by
    // CheckContent.
    std::string file;
    const game::LevelSpawnManager* spawner = nullptr;
    const game::ShipManager* ships = nullptr;
    const game::ShipChangeCanvas* changerCanvas = nullptr;
    std::optional<engine::Vec3> boatStart;
};

// ---- sizes and masses the simulation can take

constexpr float kMaxColliderSize = 10000;  // metres, local: past any canal
// Taken from the physics world itself, so the check follows the limit the simulation uses.
constexpr float kMaxBodyMass = engine::PhysicsWorld::kMaxMass;

// Tests the collider sizes and body masses of every object, inactive ones included, since those
// may be switched on later.
void CheckBounds(Report& r, const std::string& file, Object& root) {
    auto size = [&](const Object& o, const std::string& field, float v) {
        // Written as a negated range so that NaN is reported too: every comparison with NaN is
        // false, and `v < 0 || v > max` would let it through. Zero is accepted as a size.
        if (!(v >= 0 && v <= kMaxColliderSize))
            r.Add(file, o.Path(), field + " is " + std::to_string(v) + ", must be within 0.." +
                                      std::to_string(static_cast<int>(kMaxColliderSize)) + " m");
    };
    Walk(root, [&](Object& o) {
        if (const auto* box = o.GetComponent<engine::BoxCollider>())
            for (int i = 0; i < 3; ++i) size(o, "BoxCollider.size[" + std::to_string(i) + "]", box->size[i]);
        if (const auto* sphere = o.GetComponent<engine::SphereCollider>()) size(o, "SphereCollider.radius", sphere->radius);
        if (const auto* capsule = o.GetComponent<engine::CapsuleCollider>()) {
            size(o, "CapsuleCollider.radius", capsule->radius);
            size(o, "CapsuleCollider.height", capsule->height);
        }
        if (const auto* body = o.GetComponent<engine::Rigidbody>())
            if (!(body->mass > 0 && body->mass <= kMaxBodyMass))
                r.Add(file, o.Path(), "Rigidbody.mass is " + std::to_string(body->mass) + ", must be above 0 and at most " +
                                          std::to_string(static_cast<int>(kMaxBodyMass)) + " kg");
    });
}

// ---- the scenes

void CheckTool(Report& r, const SceneFacts& s, const char* field, const engine::Ref<Object>& tool,
               int layer) {
    // An empty reference has no path of its own, so that problem is placed at the ship manager.
    const std::string where = s.ships ? s.ships->gameObject().Path() : "";
    Object* o = tool.get();
    if (!o) {
        r.Add(s.file, where, std::string("ShipManager.") + field + " is empty");
        return;
    }
    // Counted over the whole subtree, because the colliders may sit on children of the tool.
    int colliders = 0;
    Walk(*o, [&](Object& x) {
        for (auto& b : x.behaviours()) {
            // The cast to the base class accepts every collider shape, so a new shape needs no
            // change here.
            if (!dynamic_cast<engine::Collider*>(b.get())) continue;
            ++colliders;
            // Tag and layer are tested on the object that carries the collider, not on the tool's
            // root. An object with two colliders is therefore reported twice.
            if (!x.CompareTag("Player") || x.layer() != layer)
                r.Add(s.file, x.Path(),
                      std::string("collider of ShipManager.") + field + " needs tag \"Player\" and layer " +
                          std::to_string(layer) + " (has tag \"" + x.tag() + "\", layer " +
                          std::to_string(x.layer()) + ")");
        }
    });
    // Without this the loop would pass a tool that has no colliders, having found nothing wrong.
    if (colliders == 0)
        r.Add(s.file, o->Path(), std::string("ShipManager.") + field + " has no collider");
}

// The first two problems do not end the check, so one run reports as many as possible. A missing
// ship manager does, because the tool checks read their references from it.
void CheckScene(Report& r, SceneFacts& s) {
    if (!s.spawner) r.Add(s.file, "", "no LevelSpawnManager in the level scene");
    if (!s.boatStart) r.Add(s.file, "", "no CharacterMove: the boat's start is unknown");
    if (!s.ships) {
        r.Add(s.file, "", "no ShipManager in the level scene");
        return;
    }
    CheckTool(r, s, "magnet", s.ships->magnet, kMagnetLayer);
    CheckTool(r, s, "magnetRoundPiece", s.ships->magnetRoundPiece, kMagnetLayer);
    CheckTool(r, s, "saw", s.ships->saw, kSawLayer);
    CheckTool(r, s, "doubleSaw", s.ships->doubleSaw, kSawLayer);
}

// ---- the level templates

/// Ship types the changer canvas offers for a level's ship amount (none for `one`).
std::set<Ships> PanelShips(const SceneFacts& s, game::LevelSettings::ShipAmount amount) {
    std::set<Ships> out;
    // The panel list starts with the first amount above `one`: an amount of value 1 picks
    // panels[0], and value 0 gives -1, which the test below turns into an empty set. An amount
    // past the last panel also gives an empty set, and CheckShipsAndSales then reports a missing
    // button for each offered ship.
    const int index = static_cast<int>(amount) - 1;
    if (!s.changerCanvas || index < 0 || static_cast<size_t>(index) >= s.changerCanvas->panels.size())
        return out;
    // Buttons are found anywhere below the panel and whether active or not. An unassigned panel
    // leaves the set empty.
    if (Object* panel = s.changerCanvas->panels[static_cast<size_t>(index)].get())
        Walk(*panel, [&](Object& x) {
            if (auto* c = x.GetComponent<game::ShipChanger>()) out.insert(c->type);
        });
    return out;
}

// What one walk over a level template finds. The pointers belong to the tree below `root` and are
// valid only while that template is alive. Everything Gather collects is limited to objects active
// at spawn, except `settings`, which is read from the root directly.
struct LevelFacts {
    std::string file;
    int number = 0;
    Object* root = nullptr;
    game::LevelSettings* settings = nullptr;
    std::vector<Object*> trash;  // active at spawn
    // Number of active pieces for each kind word; a kind that does not occur has no entry.
    std::map<std::string, int> kinds;
    std::set<std::string> stations;
    std::set<Ships> changerStations;
    std::vector<std::pair<Object*, Ships>> changers;
    bool upgradeZone = false;
    std::vector<Object*> tutorialTriggers;
    std::vector<game::Canal*> canals;
    std::vector<Object*> places;  // sell stations, changers and upgrade zones, active at spawn
};

// Fills every field in a single pass. `settings` may come back null, which CheckLevel must test
// before the rule checks use it.
LevelFacts Gather(Object& root, std::string file, int number) {
    LevelFacts f;
    f.file = std::move(file);
    f.number = number;
    f.root = &root;
    f.settings = root.GetComponent<game::LevelSettings>();
    Walk(root, [&](Object& o) {
        // Leaves only this object; the walk still enters its children, and each of them returns
        // here as well because its parent is inactive.
        if (!ActiveInTree(o)) return;
        if (const TrashKind* k = KindOf(o)) {
            f.trash.push_back(&o);
            f.kinds[k->kind] += 1;
        }
        // One object can be a station, a changer and an upgrade zone at once. The flag collects
        // all of that so it enters `places` once and is reported once if the boat cannot reach it.
        bool place = false;
        for (const TrashKind& k : TrashKinds())
            if (Has(o, k.station)) {
                f.stations.insert(k.station);
                place = true;
            }
        if (auto* c = o.GetComponent<game::ShipChanger>()) {
            f.changerStations.insert(c->type);
            f.changers.emplace_back(&o, c->type);
            place = true;
        }
        if (o.GetComponent<game::UpgradeZone>()) {
            f.upgradeZone = true;
            place = true;
        }
        if (place) f.places.push_back(&o);
        if (o.GetComponent<game::ShipChangeTutorlalTrigger>()) f.tutorialTriggers.push_back(&o);
        if (auto* c = o.GetComponent<game::Canal>()) f.canals.push_back(c);
    });
    return f;
}

// Checks the registry in both directions: each entry must be a distinct trash object, and each
// active piece must have an entry. Needs `settings` to be set.
void CheckRegistry(Report& r, const LevelFacts& f) {
    std::map<const Object*, size_t> seen;
    const auto& entries = f.settings->trashes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string field = "LevelSettings.trashes[" + std::to_string(i) + "]";
        const Object* e = entries[i].get();
        // An empty slot is reported and skipped, since the lines below read the object.
        if (!e) {
            r.Add(f.file, "", field + " is empty");
            continue;
        }
        const std::string path = PathIn(*e, *f.root);
        if (!KindOf(*e))
            r.Add(f.file, path,
                  field + " is not a trash object" +
                      (Has(*e, "RandomTrash") ? " but a RandomTrash group: register the piece itself"
                                              : ""));
        // `emplace` keeps the first index when the object is already there. With the same piece at
        // 0, 3 and 5, entries 3 and 5 are both reported as repeating trashes[0].
        auto [it, fresh] = seen.emplace(e, i);
        if (!fresh)
            r.Add(f.file, path, field + " repeats trashes[" + std::to_string(it->second) + "]");
    }
    // Only pieces active at spawn must be registered; an inactive one may be listed but is not
    // demanded.
    for (const Object* t : f.trash)
        if (!seen.count(t))
            r.Add(f.file, PathIn(*t, *f.root),
                  "trash not in LevelSettings.trashes: it comes back after a restart");
}

// The value comes from content, so one outside the enum still gets a printable name.
const char* AmountName(game::LevelSettings::ShipAmount a) {
    switch (a) {
        case game::LevelSettings::ShipAmount::one: return "one";
        case game::LevelSettings::ShipAmount::two: return "two";
        case game::LevelSettings::ShipAmount::three: return "three";
        case game::LevelSettings::ShipAmount::four: return "four";
    }
    return "?";
}

// A set iterates in the order of the enum values, so the same ships always give the same text.
std::string ShipList(const std::set<Ships>& ships) {
    std::string out;
    for (Ships s : ships) out += (out.empty() ? "" : ", ") + std::string(ShipName(s));
    return out;
}

// The trash decides the ship types (ShipsOffered); the ship amount, the canvas panel it picks
// and the changer stations must all say the same, or a player meets a button, a station or a
// missing switch that contradicts the level.
void CheckShipsAndSales(Report& r, const SceneFacts& s, const LevelFacts& f) {
    const std::set<Ships> offered = game::ShipsOffered(*f.settings);
    const auto amount = f.settings->shipAmount;
    // The amount counts from zero, so its value plus one is the number of ship types: an amount of
    // value 2 demands three.
    const size_t wanted = static_cast<size_t>(amount) + 1;
    if (offered.size() != wanted)
        r.Add(f.file, "",
              std::string("LevelSettings.shipAmount is \"") + AmountName(amount) +
                  "\" but the trash needs " + std::to_string(offered.size()) + " ship types (" +
                  ShipList(offered) + ")");
    // With a single ship type there is nothing to change to, and no panel belongs to that amount.
    if (amount != game::LevelSettings::ShipAmount::one) {
        const std::set<Ships> panel = PanelShips(s, amount);
        for (Ships ship : offered)
            if (!panel.count(ship))
                r.Add(f.file, "",
                      std::string("the ship changer panel for \"") + AmountName(amount) +
                          "\" has no button for the " + ShipName(ship) + " ship");
    }
    // Goes over the single stations rather than the set of their types, so each wrong one is
    // reported with its own path.
    for (const auto& [station, ship] : f.changers)
        if (!offered.count(ship))
            r.Add(f.file, PathIn(*station, *f.root),
                  std::string("the changer station offers the ") + ShipName(ship) +
                      " ship, which no trash of the level needs");
    // Needs only one active station per kind, however many pieces there are. Kinds absent from the
    // level have no entry and so demand no station.
    for (const auto& [kind, count] : f.kinds) {
        for (const TrashKind& k : TrashKinds())
            if (kind == k.kind && !f.stations.count(k.station))
                r.Add(f.file, "",
                      std::to_string(count) + " " + kind + " cannot be sold: no active " + k.station);
    }
}

// Checks that what a tutorial hint points at exists in the level that shows it. The level number,
// counted from 1, selects the rules, so moving a template to another number changes what it must
// contain.
void CheckHints(Report& r, const SceneFacts& s, const LevelFacts& f) {
    // The first template is played at saved level 0 and carries the collect, sell and upgrade
    // hints; the second is played at saved level 1 and shows the ship hint at once.
    const bool changer = f.settings->shipAmount != game::LevelSettings::ShipAmount::one &&
                         !f.changerStations.empty();
    if (f.number == 1) {
        // A default-constructed save gives the capacity a new player starts with, so the rule
        // follows that default.
        const int capacity = game::SaveData{}.capacityCollect;
        const auto plastic = f.kinds.find("plastic");
        // Exactly as many pieces as the capacity is enough. If the capacity were 10, a level with
        // 10 would pass and one with 9 would be reported.
        if (plastic == f.kinds.end() || plastic->second < capacity)
            r.Add(f.file, "",
                  "the sell hint shows once the collector is full (" + std::to_string(capacity) +
                      " pieces), but the level has fewer plastic pieces");
        if (!f.stations.count("PlasticSell"))
            r.Add(f.file, "", "the sell hint needs a PlasticSell station");
        if (!f.upgradeZone) r.Add(f.file, "", "the upgrade hint needs an UpgradeZone");
    }
    // A changer counts only when the level has an active station and an amount above `one`.
    if (f.number == 2 && !changer)
        r.Add(f.file, "", "the ship hint shows at the start of this level, which has no ship changer");
    // On any level but the first, the wrong place is the only problem reported for a trigger;
    // whether a changer exists matters just on level 1.
    for (Object* t : f.tutorialTriggers) {
        if (f.number != 1)
            r.Add(f.file, PathIn(*t, *f.root),
                  "ShipChangeTutorlalTrigger fires only on the first level; here it never does");
        else if (!changer)
            r.Add(f.file, PathIn(*t, *f.root),
                  "ShipChangeTutorlalTrigger shows the ship hint, but the level has no ship changer");
    }
    (void)s;
}

// Builds the level's navigation mesh and asks it for a path from the boat's start to every active
// piece and place. This is the costliest of the level rules, as it runs one path search per
// object.
void CheckReach(Report& r, const SceneFacts& s, const LevelFacts& f) {
    // CheckScene has already reported the missing start once, so it is not repeated for every
    // level.
    if (!s.boatStart) return;
    if (f.canals.empty()) {
        r.Add(f.file, "", "no Canal: the level has no water to navigate");
        return;
    }
    // The check goes on with the first canal, so unreachable objects are still listed in the same
    // run.
    if (f.canals.size() > 1) r.Add(f.file, "", "more than one Canal");
    game::Canal* canal = f.canals.front();
    engine::NavMesh mesh;
    std::string error;
    // The input is placed at the canal's position, because the start and the targets below are
    // world positions.
    if (!mesh.Build(canal->NavInput(canal->transform().position()), error)) {
        r.Add(f.file, PathIn(canal->gameObject(), *f.root), "navigation does not build: " + error);
        return;
    }
    // A path may end before its target, for example at the bank beside a piece, so finding one is
    // not enough: its last corner must lie within kReach. Height is ignored. An end 3 m off in x
    // and 4 m in z is 5 m away and still counts.
    const auto reached = [&](const Object& o) {
        const engine::Vec3 p = o.transform().position();
        engine::NavPath path;
        const bool found = mesh.FindPath(*s.boatStart, p, path) && !path.corners.empty();
        // The start is only a stand-by value here; without a path the result is false whatever the
        // distance.
        const engine::Vec3 end = found ? path.corners.back() : *s.boatStart;
        return found && glm::length(engine::Vec2(end.x - p.x, end.z - p.z)) <= kReach;
    };
    for (Object* t : f.trash)
        if (!reached(*t)) r.Add(f.file, PathIn(*t, *f.root), "cannot be reached from the boat's start");
    // The boat must be able to stop in a station, changer or upgrade zone, not only near it.
    for (Object* p : f.places)
        if (!reached(*p))
            r.Add(f.file, PathIn(*p, *f.root), "the boat cannot get into it from its start");
}

/// Content that keeps baked meshes keeps one for every level, equal to a fresh build: a
/// missing or stale one would stall the level's start while its mesh is built.
void CheckBakedNavMesh(Report& r, const std::string& assetsDir, Object& root, const std::string& file) {
    // Passed so that a missing folder makes `is_directory` return false instead of throwing.
    // Content without the folder has chosen not to keep baked meshes and is not checked.
    std::error_code ec;
    if (!engine::NavMesh::SupportsBaked() ||
        !fs::is_directory(fs::path(assetsDir) / engine::kBakedNavMeshDir, ec))
        return;
    game::Canal* canal = nullptr;
    Walk(root, [&](Object& o) {
        // Keeps the first canal in walk order, active or not.
        if (!canal) canal = o.GetComponent<game::Canal>();
    });
    // Without water there is no surface to build a mesh from; a missing canal is CheckReach's to
    // report.
    if (!canal || canal->water.empty()) return;
    const engine::NavMeshBuildInput in = canal->SurfaceInput();
    // The name is derived from the build input, and it is relative to the assets folder.
    const std::string name = engine::BakedNavMeshName(in);
    std::vector<unsigned char> baked;
    std::string error;
    if (!engine::ReadBakedNavMesh((fs::path(assetsDir) / name).string(), baked, error)) {
        r.Add(file, PathIn(canal->gameObject(), root),
              "no baked navigation mesh " + name + "; run scripts/bake_nav.sh");
        return;
    }
    engine::NavMesh mesh;
    // Compares the saved form byte for byte, so any difference in the result counts. A build that
    // fails adds nothing here.
    if (mesh.Build(in, error) && mesh.Save() != baked)
        r.Add(file, PathIn(canal->gameObject(), root),
              "the baked navigation mesh " + name +
                  " differs from a fresh build; run scripts/bake_nav.sh");
}

// Runs the level rules on one built template. Without settings it stops after a single message,
// since the registry, ship and hint checks all read them.
void CheckLevel(Report& r, const SceneFacts& s, Object& root, const std::string& file, int number) {
    LevelFacts f = Gather(root, file, number);
    if (!f.settings) {
        r.Add(file, "", "no LevelSettings on the template's root");
        return;
    }
    CheckRegistry(r, f);
    CheckShipsAndSales(r, s, f);
    CheckHints(r, s, f);
    CheckReach(r, s, f);
}

// Compares the spawner's level count with the template files present, in both directions, and then
// the tutorial list with that count. It looks at file names only; the contents are read later,
// level by level.
void CheckLevelCount(Report& r, const SceneFacts& s, const std::string& levelsDir) {
    if (!s.spawner) return;
    const std::string where = s.spawner->gameObject().Path();
    const int count = s.spawner->levelCount;
    if (count < 1) r.Add(s.file, where, "LevelSpawnManager.levelCount is below 1");
    std::set<int> numbers;
    if (fs::is_directory(levelsDir))
        for (const auto& e : fs::directory_iterator(levelsDir)) {
            const std::string name = e.path().filename().string();
            // "Level " has 6 characters and ".json" has 5, hence 11. "Level 12.json" has 13, so 2
            // characters are taken from position 6: "12". A name of 11 characters or fewer has no
            // room for a number, and the length test also keeps the subtraction from wrapping.
            const std::string digits = name.size() > 11 ? name.substr(6, name.size() - 11) : "";
            // Accepts just the spelling the loader asks for: "Level 01.json" is skipped, as level
            // 1 is requested as "Level 1". At most six digits keep `stoi` from overflowing.
            if (name.rfind("Level ", 0) != 0 || e.path().extension() != ".json" || digits.empty() ||
                digits.size() > 6 || digits[0] == '0' ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            numbers.insert(std::stoi(digits));
        }
    // The upper bound keeps a mistyped count of, say, two billion from producing that many lines.
    for (int n = 1; n <= count && n <= 100000; ++n)
        if (!numbers.count(n))
            r.Add(s.file, where,
                  "LevelSpawnManager.levelCount is " + std::to_string(count) +
                      " but there is no template \"Levels/Level " + std::to_string(n) + "\"");
    for (int n : numbers)
        if (n > count)
            r.Add(s.file, where,
                  "template \"Levels/Level " + std::to_string(n) +
                      "\" is never played: LevelSpawnManager.levelCount is " + std::to_string(count));
    // Counts only the entries that name an existing template number, so that a wrong entry is
    // reported for itself and does not distort the test below.
    int tutorials = 0;
    for (int32_t t : s.spawner->tutorialLevels) {
        if (t < 1 || t > count)
            r.Add(s.file, where,
                  "LevelSpawnManager.tutorialLevels holds " + std::to_string(t) +
                      ", which is not a template number (1.." + std::to_string(count) + ")");
        else
            ++tutorials;
    }
    // With a count of 3 and the entries 1, 2 and 3, every template is a tutorial and none remains.
    if (count >= 1 && tutorials >= count)
        r.Add(s.file, where, "LevelSpawnManager.tutorialLevels leaves no template to loop over");
}

// Reads and builds one scene file into `roots`. On failure it has already written the reasons to
// the report, so the caller needs no message of its own. The bounds are checked here, for every
// scene and not just the level scene.
bool BuildSceneFile(Report& r, const std::string& assetsDir, const std::string& rel,
                    std::vector<std::unique_ptr<Object>>& roots) {
    const std::string file = (fs::path(assetsDir) / rel).string();
    nlohmann::json j;
    std::string error;
    if (!engine::Content::ReadJsonFile(file, j, error)) {
        r.lines.push_back(error);
        return false;
    }
    engine::LoadContext ctx(file);
    if (!engine::Content::BuildScene(j, ctx, roots)) {
        r.lines.insert(r.lines.end(), ctx.errors().begin(), ctx.errors().end());
        return false;
    }
    for (auto& root : roots) CheckBounds(r, file, *root);
    return true;
}

/// Runs `load` and keeps the errors it logs.
template <class F>
std::vector<std::string> LoggedErrors(F&& load) {
    std::vector<std::string> errors;
    // The resource loaders give a null or false result and put the reason in the log, so it is
    // caught there. The line is only a view and is copied into the list.
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    load();
    // The sink refers to the local list, so it must be gone before this function returns.
    engine::Log::RemoveSink(sink);
    return errors;
}

// ---- every other content file: templates build, settings assets read

void CheckResourceFile(Report& r, engine::World& world, const fs::path& file, const std::string& name) {
    nlohmann::json j;
    std::string error;
    if (!engine::Content::ReadJsonFile(file.string(), j, error)) {
        r.lines.push_back(error);
        return;
    }
    // The "asset" key separates settings assets from object templates; the two go through
    // different loaders.
    if (j.is_object() && j.contains("asset")) {
        bool loaded = false;
        std::vector<std::string> errors = LoggedErrors([&] { loaded = world.resources().LoadAsset(name); });
        // A failed load that logged nothing would otherwise pass unnoticed. Errors logged by a
        // load that succeeded are reported as well.
        if (!loaded && errors.empty()) errors.push_back(file.string() + ": cannot be read as a settings asset");
        r.lines.insert(r.lines.end(), errors.begin(), errors.end());
        return;
    }
    const engine::Template* t = nullptr;
    std::vector<std::string> errors = LoggedErrors([&] { t = world.resources().LoadTemplate(name); });
    if (!t) {
        if (errors.empty()) errors.push_back(file.string() + ": not an object template");
        r.lines.insert(r.lines.end(), errors.begin(), errors.end());
        return;
    }
    engine::LoadContext ctx(t->file());
    // Reading a template does not yet create its objects. Building it shows the errors that only
    // appear then, and gives the tree whose bounds are checked.
    std::unique_ptr<Object> root = engine::Content::BuildTemplate(*t, ctx);
    if (!root) {
        r.lines.insert(r.lines.end(), ctx.errors().begin(), ctx.errors().end());
        return;
    }
    CheckBounds(r, t->file(), *root);
}

void CheckResourceFiles(Report& r, engine::World& world, const std::string& assetsDir) {
    const fs::path dir = fs::path(assetsDir) / "resources";
    std::vector<fs::path> files;
    std::error_code ec;
    // Uses the error-code forms, so an unreadable folder ends the loop instead of throwing. The
    // files found up to then are still checked.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) r.Add(dir.string(), "", "cannot list the folder: " + ec.message());
    // Directory order differs between systems; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Turns a path into the name the loader takes: "resources/Levels/Level 3.json" becomes
        // "Levels/Level 3", with forward slashes on every platform.
        const std::string name = fs::path(file).lexically_relative(dir).replace_extension().generic_string();
        // The level templates were built with the level rules.
        if (name.rfind("Levels/", 0) == 0) continue;
        CheckResourceFile(r, world, file, name);
    }
}

}  // namespace

// Returns all problems, or an empty list when there are none. A build.json that cannot be used
// ends the check at once, because it names the scenes; most later problems are noted and the check
// continues.
std::vector<std::string> CheckContent(const std::string& assetsDir) {
    Report r;
    engine::World world({assetsDir, 1});
    const std::string buildFile = (fs::path(assetsDir) / "build.json").string();
    nlohmann::json build;
    std::string error;
    if (!engine::Content::ReadJsonFile(buildFile, build, error)) {
        r.lines.push_back(error);
        return r.lines;
    }
    if (!build.contains("scenes") || !build["scenes"].is_array()) {
        r.Add(buildFile, "", "needs a \"scenes\" array");
        return r.lines;
    }
    // Every scene must load; the level scene (build index 1) also says what levels need.
    std::vector<std::unique_ptr<Object>> levelScene;
    // Declared after the scene it points into, and filled only once that scene has been moved to
    // its final place.
    SceneFacts facts;
    for (size_t i = 0; i < build["scenes"].size(); ++i) {
        const auto& entry = build["scenes"][i];
        if (!entry.is_string()) {
            r.Add(buildFile, "", "scenes[" + std::to_string(i) + "] is not a file name");
            continue;
        }
        std::vector<std::unique_ptr<Object>> roots;
        // Every scene is built and checked, but one other than index 1 is dropped at the end of
        // its turn. The build comes first in the condition so that it is not skipped for those.
        if (!BuildSceneFile(r, assetsDir, entry.get<std::string>(), roots) || i != 1) continue;
        // Moving the roots keeps the objects alive until the function returns, which the pointers
        // in `facts` rely on.
        levelScene = std::move(roots);
        facts.file = (fs::path(assetsDir) / entry.get<std::string>()).string();
    }
    // Runs before the level scene is tested, so a broken level scene does not hide problems in the
    // other files.
    CheckResourceFiles(r, world, assetsDir);
    if (levelScene.empty()) {
        // A level scene that is listed but failed to load has been reported already; only a list
        // too short to hold one needs a message.
        if (build["scenes"].size() < 2) r.Add(buildFile, "", "no level scene at build index 1");
        return r.lines;
    }
    for (auto& root : levelScene)
        Walk(*root, [&](Object& o) {
            // If the scene holds several of a component, the last one in walk order is used.
            if (auto* b = o.GetComponent<game::LevelSpawnManager>()) facts.spawner = b;
            if (auto* b = o.GetComponent<game::ShipManager>()) facts.ships = b;
            if (auto* b = o.GetComponent<game::ShipChangeCanvas>()) facts.changerCanvas = b;
            if (o.GetComponent<game::CharacterMove>()) facts.boatStart = o.transform().position();
        });
    CheckScene(r, facts);
    const std::string levelsDir = (fs::path(assetsDir) / "resources" / "Levels").string();
    CheckLevelCount(r, facts, levelsDir);
    // The spawner's count says which levels exist, so without it there is nothing to go through.
    if (!facts.spawner) return r.lines;

    for (int n = 1; n <= facts.spawner->levelCount && n <= 100000; ++n) {
        const std::string name = "Levels/Level " + std::to_string(n);
        const engine::Template* t = world.resources().LoadTemplate(name);
        if (!t) {
            // A missing file is reported with levelCount; one that is there but unreadable here.
            std::string readError;
            // Reads the file again only to tell the cases apart: a read error is passed on,
            // readable JSON is reported as the wrong sort of content, and neither adds nothing.
            const auto json = world.resources().LoadJson(name, &readError);
            if (!readError.empty())
                r.lines.push_back(readError);
            else if (json)
                r.lines.push_back(engine::Resources::PathFor(world.resources().dir(), name).value_or(name) +
                                  ": not an object template (a JSON object without \"asset\")");
            continue;
        }
        engine::LoadContext ctx(t->file());
        // The tree lives for one turn of the loop, so only one level is held at a time.
        std::unique_ptr<Object> root = engine::Content::BuildTemplate(*t, ctx);
        if (!root) {
            r.lines.insert(r.lines.end(), ctx.errors().begin(), ctx.errors().end());
            continue;
        }
        CheckLevel(r, facts, *root, t->file(), n);
        CheckBounds(r, t->file(), *root);
        CheckBakedNavMesh(r, assetsDir, *root, t->file());
    }
    return r.lines;
}

// Exit codes: 0 when no problem was found, 1 when some were, 2 when the command itself was wrong
// and nothing was checked. Problems go to `out` and usage errors to `err`, so the report can be
// redirected alone.
int RunContentCheck(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: canalsweep content check [--assets DIR]\n";
    // Skips argv[0], so args[0] must be "check" and the options start at args[1]. `argc` must be
    // at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "check") {
        err << usage;
        return 2;
    }
    std::string assets = CS_ASSETS_DIR;
    for (size_t i = 1; i < args.size(); ++i) {
        // "--assets" as the last word has no value and falls through to the error below. Given
        // twice, the later folder is used.
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else {
            err << "canalsweep content check: unexpected \"" << args[i] << "\"\n" << usage;
            return 2;
        }
    }
    // Tested up front so that a mistyped folder is a usage error and not a content problem.
    if (!fs::is_directory(assets)) {
        err << "canalsweep content check: no folder \"" << assets << "\"\n";
        return 2;
    }
    const std::vector<std::string> problems = CheckContent(assets);
    for (const std::string& p : problems) out << p << "\n";
    if (problems.empty()) {
        out << "content check: clean\n";
        return 0;
    }
    out << "content check: " << problems.size() << " problem(s)\n";
    return 1;
}

// The entry point for the program; the overload with streams lets a caller capture the output.
int RunContentCheck(int argc, char** argv) { return RunContentCheck(argc, argv, std::cout, std::cerr); }

}  // namespace app
