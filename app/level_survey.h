#pragma once
// What a level template holds, read from its built objects without running them: the water,
// every piece of trash with its kind and weight, the stations, the changers and the upgrade
// zone. The map tool draws it and the reach check walks it.

#include "engine/core/math.h"
#include "game/boat/ship_manager.h"
#include "game/level/canal.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace app {

/// Kinds of trash, in the order maps and totals list them.
enum class TrashKindId { Plastic, Metal, Oil, Log, Wreck };
inline constexpr int kTrashKindCount = 5;

/// Display name ("plastic", "metal", "oil", "logs", "wrecks").
const char* TrashKindName(TrashKindId kind);
/// The ship type that clears a kind.
game::ShipManager::Ships ShipFor(TrashKindId kind);
/// The station behaviour that buys a kind ("PlasticSell", ...).
const char* StationFor(TrashKindId kind);

/// One piece of trash.
struct SurveyPiece {
    TrashKindId kind = TrashKindId::Plastic;
    engine::Object* object = nullptr;  ///< Owned by the built template; lives as long as it.
    engine::Vec3 position{0, 0, 0};    ///< World metres (the template at the origin).
    engine::Vec3 axis{1, 0, 0};        ///< The piece's local x in the world, for logs.
    engine::Vec2 extent{1, 1};         ///< Footprint (x, z) in metres, scaled.
    float weight = 1;                  ///< Its share of the level total (oil: units).
};

/// A station, changer, upgrade zone or prop: a footprint at a place.
struct SurveyPlace {
    std::string type;  ///< Behaviour type ("PlasticSell", "ShipChanger", "UpgradeZone", ...).
    engine::Object* object = nullptr;
    engine::Vec3 position{0, 0, 0};
    engine::Vec2 extent{1, 1};
    game::ShipManager::Ships ship = game::ShipManager::Ships::Collect;  ///< Changers only.
};

struct LevelSurvey {
    std::vector<game::CanalBox> water;    ///< In world x/z (shifted by the canal's position).
    std::vector<game::CanalBox> islands;  ///< Likewise.
    int canals = 0;                       ///< Canal behaviours found; one is expected.
    const game::Canal* canal = nullptr;   ///< The first one.
    std::vector<SurveyPiece> trash;       ///< Active at spawn.
    std::vector<SurveyPlace> stations;    ///< Sell stations.
    std::vector<SurveyPlace> changers;
    std::vector<SurveyPlace> upgradeZones;
    std::vector<SurveyPlace> props;       ///< Anything else drawn on land or water.
    int logPool = 0;                      ///< Logs the level's object pools hold.

    /// Total weight of one kind.
    float Weight(TrashKindId kind) const;
    int Count(TrashKindId kind) const;
    float TotalWeight() const;
};

/// Surveys the built template `root` (active objects only, as they are at spawn).
LevelSurvey SurveyLevel(engine::Object& root);

}  // namespace app
