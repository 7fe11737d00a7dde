#pragma once
// Which ship types a level offers, read from its trash registry: a ship is offered when some
// registered trash needs it, and the collector, which every level starts with, always is. The
// ship-changer canvas shows exactly these buttons and the content check holds the level's
// ship amount and changer stations to them.

#include "game/boat/ship_manager.h"

#include <optional>
#include <set>

namespace engine {
class Object;
}

namespace game {

class LevelSettings;

/// The ship type that clears `trash` (a plastic item, metal piece, oil slick, log or wreck,
/// or a group of log variants), or none for anything else.
std::optional<ShipManager::Ships> ShipThatClears(const engine::Object& trash);

/// The collector and every ship type the entries of `level.trashes` need, present or gone.
std::set<ShipManager::Ships> ShipsOffered(const LevelSettings& level);

}  // namespace game
