#pragma once
// The "content map" tool: a top-down picture of one level template, drawn on the CPU from the
// content — water, banks, islands, props, every piece of trash coloured by kind, the stations,
// the changers, the upgrade zone and the boat's start — with a legend and the level's totals.

#include "app/map_canvas.h"
#include "engine/core/math.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

/// A drawn level and how world metres map onto it.
struct LevelMap {
    MapCanvas canvas{1, 1, {}};
    engine::Vec2 worldMin{0, 0};  ///< World (x, z) at the map's bottom-left corner.
    float pixelsPerMetre = 1;
    int mapHeight = 1;  ///< Pixel rows of the map part (the legend may reach further down).

    /// The pixel of a world point (north, +z, is up).
    engine::Vec2 Pixel(engine::Vec3 world) const;
};

/// Draws `level` ("13", or a resource name such as "Levels/Level 13") of the content under
/// `assetsDir`. On failure returns nothing and says why in `error`, naming the file.
std::optional<LevelMap> DrawLevelMap(const std::string& assetsDir, const std::string& level,
                                     std::string& error);

/// Runs "content map LEVEL --out FILE.png [--assets DIR]"; argv[0] is "content". Returns 0
/// when the picture was written, 1 when the level or the file failed, 2 for bad usage.
int RunContentMap(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
