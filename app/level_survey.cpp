/*
 * Walks a built level's object tree depth first and sorts what it finds into the lists of one
 * LevelSurvey. Behaviour names and components decide what an object is, and the first match claims
 * it with its whole subtree, while plain grouping objects are descended into. The word, ship and
 * station of a trash kind come from the ship-kind table, joined to the enumeration by behaviour
 * name. Totals are sums over the collected pieces and do not go back to the tree. The survey keeps
 * raw pointers into that tree, so the root must outlive it.
 */
#include "app/level_survey.h"

#include "engine/core/object.h"
#include "engine/physics/collider_shapes.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/object_pool.h"
#include "game/boat/oil_trash.h"
#include "game/boat/ship_changer.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_wreck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

/// The behaviour that marks a piece of each kind, in TrashKindId order. Everything else about
/// a kind (its word, ship and station) is read from the ship-kind row that clears it.
constexpr std::array<const char*, kTrashKindCount> kKindBehaviours{
    "CollectableThrash", "Metal", "OilTrash", "SawObstacle", "ShipWreck"};

struct KindRow {
    const game::ShipKind* ship = nullptr;
    const char* word = nullptr;
};

// Matching is by behaviour name, so the result follows TrashKindId whatever order the ship kinds
// come in. The loops do not stop at a match: if two ship kinds listed the same behaviour, the
// later one would win. The rows keep addresses of table entries, so that table has to stay in
// place for the rest of the run.
std::array<KindRow, kTrashKindCount> JoinShipKinds() {
    std::array<KindRow, kTrashKindCount> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const game::ShipKind& ship : game::ShipKinds())
            for (const game::ShipKind::Trash& t : ship.trash)
                if (t.behaviour && std::string_view(t.behaviour) == kKindBehaviours[i])
                    rows[i] = {&ship, t.word};
    return rows;
}

// Every kind's behaviour is one of the ship-kind rows' trash (a test holds it), so the row
// is always found; a value outside the enumeration is refused instead of read past the end.
const KindRow& Row(TrashKindId kind) {
    static const std::array<KindRow, kTrashKindCount> rows = JoinShipKinds();
    // A negative value wraps to a huge index here, so the single comparison below refuses both
    // ends of the range.
    const auto index = static_cast<std::size_t>(kind);
    if (index >= rows.size() || !rows[index].ship)
        throw std::out_of_range("level survey: no ship-kind row clears trash kind " +
                                std::to_string(index));
    return rows[index];
}

bool HasType(const Object& o, const char* type) {
    return std::any_of(o.behaviours().begin(), o.behaviours().end(),
                       [type](const auto& b) { return b->type().name == type; });
}

// An object whose own flag is on still counts as inactive when an ancestor is off, so the chain is
// climbed to the top.
bool ActiveInTree(const Object& o) {
    for (const Object* p = &o; p; p = p->parentObject())
        if (!p->activeSelf()) return false;
    return true;
}

// Names are tried in enumeration order, which is what makes the cast from index to kind valid; an
// object with two of them gets the lower kind. The group test needs its check for children because
// all_of is true on an empty list, which would turn a childless RandomTrash into a log.
std::optional<TrashKindId> PieceKind(const Object& o) {
    for (std::size_t i = 0; i < kKindBehaviours.size(); ++i)
        if (HasType(o, kKindBehaviours[i])) return static_cast<TrashKindId>(i);
    // A group of log variants is carried and counted as one log.
    if (HasType(o, "RandomTrash") && !o.children().empty() &&
        std::all_of(o.children().begin(), o.children().end(),
                    [](const auto& c) { return HasType(*c, "SawObstacle"); }))
        return TrashKindId::Log;
    return std::nullopt;
}

/// Footprint (x, z) of an object's own box collider or mesh, scaled, in metres.
Vec2 Extent(const Object& o, Vec2 fallback) {
    // The collider wins over the mesh when both exist, and the fallback serves when neither does.
    // Scale can be negative on a mirrored object, hence the abs: a box 4 wide at scale -1.5 gives
    // 6. Rotation is not applied, so the extent runs along the object's own axes.
    const Vec3 s = o.transform().lossyScale();
    Vec3 size{fallback.x, 1, fallback.y};
    if (const auto* box = o.GetComponent<engine::BoxCollider>())
        size = box->size;
    else if (const auto* mesh = o.GetComponent<engine::MeshRenderer>())
        size = mesh->size;
    return {std::abs(size.x * s.x), std::abs(size.z * s.z)};
}

// A wreck that starts with 50 health weighs 5, and a slick reports its own weight. Anything else
// counts as 1, including a whole group of log variants.
float PieceWeight(Object& o, TrashKindId kind) {
    if (kind == TrashKindId::Wreck)
        if (const auto* w = o.GetComponent<game::ShipWreck>()) return w->startHealth / 10;
    if (kind == TrashKindId::Oil)
        if (auto* slick = o.GetComponent<game::OilTrash>()) return slick->Weight();
    return 1;
}

SurveyPlace Place(Object& o, const char* type, Vec2 fallback) {
    SurveyPlace p;
    p.type = type;
    p.object = &o;
    p.position = o.transform().position();
    p.extent = Extent(o, fallback);
    return p;
}

struct Walker {
    LevelSurvey& s;

    // Returns false where the walk stops: a piece, station or zone owns its children.
    bool Visit(Object& o) {
        if (!ActiveInTree(o)) return false;
        // Trash is tested before the mesh check at the end; otherwise a piece with its own
        // renderer would be listed as a prop.
        if (const auto kind = PieceKind(o)) {
            SurveyPiece p;
            p.kind = *kind;
            p.object = &o;
            p.position = o.transform().position();
            const Vec3 axis = o.transform().right();
            // Flattened to the ground plane without normalising, so a tilted log gives an axis
            // shorter than its real one.
            p.axis = Vec3(axis.x, 0, axis.z);
            p.extent = Extent(o, {2, 2});
            p.weight = PieceWeight(o, *kind);
            s.trash.push_back(p);
            return false;
        }
        // Returning at the first match lists a station once, even if several ship kinds sell to
        // it.
        for (const game::ShipKind& ship : game::ShipKinds())
            if (const char* station = ship.sellStation; HasType(o, station)) {
                s.stations.push_back(Place(o, station, {12, 12}));
                return false;
            }
        if (auto* c = o.GetComponent<game::ShipChanger>()) {
            SurveyPlace p = Place(o, "ShipChanger", {9, 9});
            p.ship = c->type;
            s.changers.push_back(p);
            return false;
        }
        if (HasType(o, "UpgradeZone")) {
            s.upgradeZones.push_back(Place(o, "UpgradeZone", {12, 12}));
            return false;
        }
        if (auto* canal = o.GetComponent<game::Canal>()) {
            // Just the first canal supplies boxes; later ones raise the count so that a caller can
            // notice them. The boxes are stored relative to the canal: one starting at x -5 under
            // a canal at x 20 starts at 15 in the survey. The loops copy each box, leaving the
            // canal unchanged.
            if (s.canals++ == 0) {
                s.canal = canal;
                const Vec3 at = o.transform().position();
                const Vec2 shift{at.x, at.z};
                for (game::CanalBox b : canal->water) s.water.push_back({b.from + shift, b.to + shift});
                for (game::CanalBox b : canal->islands)
                    s.islands.push_back({b.from + shift, b.to + shift});
            }
            return false;
        }
        // A pool does not claim its object: the walk carries on, so the object may still be a prop
        // and its children are still visited.
        if (auto* pool = o.GetComponent<game::ObjectPool>()) s.logPool += std::max(pool->amountToPool, 0);
        if (o.GetComponent<engine::MeshRenderer>()) {
            s.props.push_back(Place(o, "Prop", {1, 1}));
            return false;
        }
        return true;
    }

    void Walk(Object& o) {
        if (!Visit(o)) return;
        for (auto& c : o.children()) Walk(*c);
    }
};

}  // namespace

const char* TrashKindName(TrashKindId kind) { return Row(kind).word; }
game::ShipManager::Ships ShipFor(TrashKindId kind) { return Row(kind).ship->ship; }
const char* StationFor(TrashKindId kind) { return Row(kind).ship->sellStation; }

float LevelSurvey::Weight(TrashKindId kind) const {
    float w = 0;
    for (const SurveyPiece& p : trash)
        if (p.kind == kind) w += p.weight;
    return w;
}

int LevelSurvey::Count(TrashKindId kind) const {
    return static_cast<int>(
        std::count_if(trash.begin(), trash.end(), [kind](const SurveyPiece& p) { return p.kind == kind; }));
}

float LevelSurvey::TotalWeight() const {
    float w = 0;
    for (const SurveyPiece& p : trash) w += p.weight;
    return w;
}

// The walker is a temporary that writes through its reference into `s`, so nothing has to be
// copied back from it.
LevelSurvey SurveyLevel(Object& root) {
    LevelSurvey s;
    Walker{s}.Walk(root);
    return s;
}

}  // namespace app
