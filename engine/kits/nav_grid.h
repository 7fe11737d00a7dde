#pragma once
// Navigation on a grid of water cells: the outlines are rasterised, the obstacles cut out and
// the agent's radius kept from every edge, and paths are searched cell by cell (A*) and then
// straightened along lines of sight. It answers the same questions as the navigation mesh,
// with the same input and errors, for builds that have no Recast/Detour (the browser build).

#include "engine/kits/nav_mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class NavGrid {
public:
    /// Builds the grid, replacing any earlier one; the same refusals as NavMesh::Build.
    bool Build(const NavMeshBuildInput& input, std::string& error);
    bool valid() const { return width_ > 0; }
    /// Water cells left after the agent's radius is kept from the edges.
    int cellCount() const { return cells_; }

    /// As NavMesh::FindPath: corners from `from` to `to` (each snapped onto the water within
    /// `snap` units); a partial path ends at the reachable point nearest the target.
    bool FindPath(Vec3 from, Vec3 to, NavPath& out, float snap = 4.0f) const;
    /// As NavMesh::ClosestPoint: the nearest water point within `snap` units in x/z.
    bool ClosestPoint(Vec3 p, Vec3& out, float snap = 4.0f) const;

private:
    bool Water(int x, int z) const;
    int Nearest(Vec2 p, float snap, Vec2& at) const;
    bool Visible(Vec2 a, Vec2 b) const;
    Vec2 Centre(int cell) const;

    int width_ = 0, depth_ = 0;  // cells in x and z
    int cells_ = 0;
    float cellSize_ = 1;
    float height_ = 0;
    Vec2 origin_{0, 0};                // world x/z of the grid's lower corner
    std::vector<std::uint8_t> water_;  // 1 per cell, row by row in z

    // Search state kept between queries so that a search clears nothing; 12 bytes a cell.
    mutable std::vector<float> cost_;
    mutable std::vector<std::int32_t> from_;
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t search_ = 0;
};

}  // namespace engine
