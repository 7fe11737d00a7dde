/*
 * Checks a build input before a backend makes a grid from it, and measures finished paths. The
 * checks stop at the first problem and put its reason in `error`, which stays untouched when they
 * pass. CheckNavMeshInput has to pass before CheckNavGridSize is called, because the cell counts
 * come from dividing by cellSize.
 */
#include "engine/kits/nav_mesh_common.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool CheckOutlines(const std::vector<std::vector<Vec2>>& list, const char* what,
                   std::string& error) {
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& o = list[i];
        // Names the outline by its place in the input, such as obstacles[2].
        const std::string name = std::string(what) + "[" + std::to_string(i) + "]";
        if (o.size() < 3) {
            error = name + " has fewer than 3 points";
            return false;
        }
        if (!std::all_of(o.begin(), o.end(), Finite)) {
            error = name + " has a point that is not a finite number";
            return false;
        }
    }
    return true;
}

}  // namespace

float NavPath::Length() const {
    float sum = 0;
    // Starting at 1 gives a path of no corners or one a length of 0.
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

bool CheckNavMeshInput(const NavMeshBuildInput& in, std::string& error) {
    if (in.walkable.empty()) {
        error = "no walkable area";
        return false;
    }
    if (!std::isfinite(in.cellSize) || in.cellSize <= 0) {
        error = "cellSize must be a number above 0";
        return false;
    }
    if (!std::isfinite(in.agentRadius) || in.agentRadius < 0) {
        error = "agentRadius must be a number of at least 0";
        return false;
    }
    if (!std::isfinite(in.height)) {
        error = "height is not a finite number";
        return false;
    }
    return CheckOutlines(in.walkable, "walkable", error) &&
           CheckOutlines(in.obstacles, "obstacles", error);
}

bool CheckNavGridSize(const NavMeshBuildInput& in, double cellsX, double cellsZ,
                      std::string& error) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(cellsX <= kMaxNavGridSide && cellsZ <= kMaxNavGridSide)) {
        const auto n = [](double v) {
            // The cap lets a huge or infinite count be converted for the message.
            return std::to_string(static_cast<long long>(std::min(v, 1e12)));
        };
        error = "the water area needs a grid of " + n(cellsX) + " x " + n(cellsZ) +
                " cells, more than " + std::to_string(kMaxNavGridSide) +
                " per side: raise cellSize";
        return false;
    }
    // Bounds the radius in cells, so that it can be turned into an int later.
    if (!(in.agentRadius / in.cellSize <= kMaxNavGridSide)) {
        error = "agentRadius is wider than the water area's grid";
        return false;
    }
    return true;
}

}  // namespace engine
