/*
 * Turns a radius, a per-axis scale and the object's pose into a world-to-unit-ball matrix and a
 * world box, both from the same half sizes.
 */
#include "engine/kits/sphere_brush.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

#include <cmath>

namespace engine {

CS_TYPE(SphereBrush) {
    CS_FIELD(radius);
    CS_FIELD(scale);
}

// A mirrored scale counts by its size: radius 2 with scale (-3, 1, 1) gives (6, 2, 2).
Vec3 SphereBrush::Radii() const { return std::max(radius, 0.0f) * glm::abs(scale); }

bool SphereBrush::WorldToUnit(Mat4& out) const {
    const Vec3 r = Radii();
    // A zero radius would leave the matrix without an inverse, so this returns before `out` is
    // written.
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(r[k]) || r[k] <= 0) return false;
    }
    const Mat4 toWorld = glm::translate(Mat4(1), transform().position()) *
                         glm::mat4_cast(transform().rotation()) * glm::scale(Mat4(1), r);
    out = glm::inverse(toWorld);
    return true;
}

void SphereBrush::WorldBounds(Vec3& min, Vec3& max) const {
    // Half extent along a world axis: the length of that row of rotation times radii.
    const glm::mat3 a = glm::mat3_cast(transform().rotation()) * glm::mat3(glm::scale(Mat4(1), Radii()));
    Vec3 half;
    for (int k = 0; k < 3; ++k) half[k] = glm::length(Vec3(a[0][k], a[1][k], a[2][k]));
    const Vec3 c = transform().position();
    min = c - half;
    max = c + half;
}

}  // namespace engine
