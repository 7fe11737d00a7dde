/*
 * Makes bounding spheres for meshes and tests spheres and boxes against a camera's six clip
 * planes. A sphere is made in mesh space by BoundsOf, carried to world space by Transformed and
 * then given to Intersects. The tests may keep something that is just out of view near a frustum
 * corner, as each plane is checked on its own.
 */
#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace engine {

BoundingSphere BoundsOf(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    Vec3 lo = mesh.positions[0], hi = lo;
    for (const Vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The centre is that of the bounding box, so the sphere holds every vertex but need not be the
    // smallest one.
    const Vec3 center = 0.5f * (lo + hi);
    float radius = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // Blend shapes move a vertex by up to the sum of their offsets at full weight.
        float reach = 0;
        for (const MorphTarget& t : mesh.morphTargets)
            if (i < t.positionDeltas.size()) reach += glm::length(t.positionDeltas[i]);
        radius = std::max(radius, glm::distance(mesh.positions[i], center) + reach);
    }
    return {center, radius};
}

BoundingSphere Transformed(const BoundingSphere& s, const Mat4& m) {
    if (s.radius < 0) return s;
    // Under a scale of (1, 2, 3) the radius is multiplied by 3, which covers the most stretched
    // direction.
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])),
                                  glm::length(Vec3(m[2]))});
    return {Vec3(m * Vec4(s.center, 1)), s.radius * scale};
}

Frustum::Frustum(const Mat4& vp) {
    // Rows of the matrix combine into the planes (Gribb and Hartmann).
    const Vec4 r0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]};
    const Vec4 r1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
    const Vec4 r2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]};
    const Vec4 r3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
    // In order: left, right, bottom, top, near, far. A visible point has -w <= x <= w in clip
    // space, so r3 + r0 and r3 - r0 both give it a value of at least 0; y and z work alike.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes_) {
        const float n = glm::length(Vec3(p));
        // With unit normals the plane value is a distance, which Intersects can compare with a
        // radius. A normal of zero or non-finite length is left undivided.
        if (n > 0 && std::isfinite(n)) p /= n;
    }
}

bool Frustum::Intersects(const BoundingSphere& s) const {
    if (!std::isfinite(s.radius) || !std::isfinite(s.center.x) || !std::isfinite(s.center.y) ||
        !std::isfinite(s.center.z))
        return true;
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), s.center) + p.w < -s.radius) return false;
    return true;
}

bool Frustum::IntersectsBox(Vec3 lo, Vec3 hi) const {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return true;
    // The corner furthest along each plane's normal decides.
    for (const Vec4& p : planes_) {
        // If even this corner is behind the plane, the whole box is.
        const Vec3 far(p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

}  // namespace engine
