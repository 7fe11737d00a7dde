#pragma once
// A navigation mesh of the water plane, built from walkable outlines minus obstacles, and the
// path queries on it. Heights do not take part: paths run at the height of the build input.

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a navigation mesh is built from; every outline is in world x/z.
struct NavMeshBuildInput {
    /// Walkable areas: closed outlines of (x, z) points, convex or not, either winding.
    std::vector<std::vector<Vec2>> walkable;
    /// Areas cut out of the walkable ones (banks, piers, islands); closed outlines.
    std::vector<std::vector<Vec2>> obstacles;
    float height = 0;          ///< World y of the mesh and of returned paths.
    float cellSize = 0.3f;     ///< Grid resolution in world units, > 0. Default 0.3.
    float agentRadius = 0.6f;  ///< Distance kept from every edge, world units, >= 0.
};

/// A path from a query: corner points from start to end, at the mesh height.
struct NavPath {
    std::vector<Vec3> corners;
    /// True when the end is the requested target (on the mesh); false for a partial path
    /// that ends at the reachable point nearest to it.
    bool complete = false;
    /// Sum of the corner-to-corner lengths, world units.
    float Length() const;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    /// Builds the mesh, replacing any earlier one. False (with the reason in `error`) when
    /// the input is empty, not finite, or too large for a grid of about 4000 x 4000 cells.
    bool Build(const NavMeshBuildInput& input, std::string& error);
    bool valid() const;
    /// Polygons in the built mesh (tests, tools).
    int polygonCount() const;

    /// True when this backend keeps baked meshes (Save and Load work).
    static bool SupportsBaked();
    /// The built mesh as bytes that Load turns back into the same mesh; empty when nothing
    /// is built or the backend keeps no baked form. Native byte order.
    std::vector<unsigned char> Save() const;
    /// Replaces the mesh with one written by Save. False (with the reason in `error`, and no
    /// mesh left) when the bytes are not a whole mesh of this backend.
    bool Load(const std::vector<unsigned char>& bytes, std::string& error);

    /// The path from `from` to `to` (both snapped onto the mesh within `snap` units in x/z).
    /// False when either point is off the mesh or no mesh is built; `out` is cleared first.
    bool FindPath(Vec3 from, Vec3 to, NavPath& out, float snap = 4.0f) const;
    /// The nearest point of the mesh within `snap` units of `p` in x/z; false if none.
    bool ClosestPoint(Vec3 p, Vec3& out, float snap = 4.0f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
