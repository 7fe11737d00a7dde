#pragma once
// The authored water area of a level: walkable boxes and outlines in the object's local x/z
// plane (its position, yaw and scale apply), minus obstacle boxes. Gets its navigation mesh
// when created (the baked one of the content folder when there is one, see nav_mesh_bake.h)
// and becomes the surface that agents and the autopilot query.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/kits/nav_mesh.h"

#include <vector>

namespace engine {

/// A box in the surface's local x/z plane.
struct NavBox {
    static constexpr bool kIsRecord = true;
    Vec2 center{0, 0};  ///< Local (x, z).
    Vec2 size{1, 1};    ///< Full extent along local x and z.
    float yaw = 0;      ///< Degrees about local up.
};

class NavMeshSurface : public Behaviour {
public:
    /// The surface built most recently and still alive; null when there is none.
    static NavMeshSurface* Current();

    std::vector<NavBox> walkableBoxes;  ///< Water areas as boxes.
    /// Water areas as closed local (x, z) outlines.
    std::vector<std::vector<Vec2>> walkableOutlines;
    std::vector<NavBox> obstacleBoxes;  ///< Cut out of the water areas.
    float cellSize = 0.3f;              ///< Grid resolution, world units. Default 0.3.
    float agentRadius = 0.6f;           ///< Clearance from the banks. Default 0.6.

    /// Builds the mesh and becomes Current.
    void Awake();
    void OnDestroy();

    /// Rebuilds from the fields and the object's current placement, or loads the same mesh
    /// baked; false (logged with the object path) when the build fails.
    bool Build();
    /// What the fields give in world x/z for an object placed by `localToWorld` with its
    /// origin at world height `height`.
    NavMeshBuildInput BuildInput(const Mat4& localToWorld, float height) const;
    const NavMesh& mesh() const { return mesh_; }
    /// Shorthand for mesh().FindPath.
    bool FindPath(Vec3 from, Vec3 to, NavPath& out) const { return mesh_.FindPath(from, to, out); }

private:
    NavMesh mesh_;
};

}  // namespace engine
