/*
 * Derives the ship types a level needs from the components on its trash: ShipsOffered walks the
 * level's list and asks ShipThatClears about each object.
 */
#include "game/boat/ships_offered.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/boat/collectable_thrash.h"
#include "game/boat/metal.h"
#include "game/boat/oil_trash.h"
#include "game/boat/random_trash.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_wreck.h"
#include "game/level/level_settings.h"

#include <algorithm>

namespace game {

using Ships = ShipManager::Ships;

// The first matching component decides; an object that matches none yields no ship.
std::optional<Ships> ShipThatClears(const engine::Object& trash) {
    if (trash.GetComponent<CollectableThrash>()) return Ships::Collect;
    if (trash.GetComponent<Metal>()) return Ships::Magnet;
    if (trash.GetComponent<OilTrash>()) return Ships::OilPumper;
    if (trash.GetComponent<SawObstacle>() || trash.GetComponent<ShipWreck>()) return Ships::Saw;
    // A group of log variants is cut whole.
    const auto& kids = trash.children();
    // The check for children is needed because all_of is true for an empty list.
    if (trash.GetComponent<RandomTrash>() && !kids.empty() &&
        std::all_of(kids.begin(), kids.end(), [](const auto& c) { return c->template GetComponent<SawObstacle>(); }))
        return Ships::Saw;
    return std::nullopt;
}

// Collect is included even when the list is empty. Empty references are skipped, and the set drops
// duplicates.
std::set<Ships> ShipsOffered(const LevelSettings& level) {
    std::set<Ships> out{Ships::Collect};
    for (const engine::Ref<engine::Object>& entry : level.trashes)
        if (const engine::Object* o = entry.get())
            if (auto ship = ShipThatClears(*o)) out.insert(*ship);
    return out;
}

}  // namespace game
