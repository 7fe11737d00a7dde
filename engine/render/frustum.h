#pragma once
// View-frustum culling: bounding spheres of meshes and the clip volume of a camera, so the
// render list only holds what can reach the screen.

#include "engine/core/math.h"
#include "engine/render/mesh_data.h"

#include <array>

namespace engine {

/// A sphere in some space; a negative radius bounds nothing (an empty mesh).
struct BoundingSphere {
    Vec3 center{0, 0, 0};
    float radius = -1;
};

/// Sphere around every vertex of `mesh`, each blend shape at any weight 0..100 included.
BoundingSphere BoundsOf(const MeshData& mesh);
/// `s` carried by `m`; the radius grows with the largest axis scale of `m`.
BoundingSphere Transformed(const BoundingSphere& s, const Mat4& m);

/// The clip volume of a view-projection matrix (OpenGL conventions) as six inward planes.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    /// False only when the sphere lies wholly outside one plane. Spheres that are not
    /// finite count as inside, so a bad value never hides an object silently.
    bool Intersects(const BoundingSphere& s) const;
    /// False only when the axis-aligned box from `lo` to `hi` lies wholly outside one
    /// plane; a box that is not finite counts as inside.
    bool IntersectsBox(Vec3 lo, Vec3 hi) const;

private:
    std::array<Vec4, 6> planes_;
};

}  // namespace engine
