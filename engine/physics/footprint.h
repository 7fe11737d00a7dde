#pragma once
// The outline a collider leaves in the water plane, in the frame of the body that carries it.
// Private to the physics module: collider shapes fill it, the Box2D backend turns it into
// fixtures. Plane coordinates are (world x, world z).

#include "engine/core/math.h"

#include <array>
#include <vector>

namespace engine {

/// A place in the water plane: a position (world x, world z) and an angle in radians that
/// turns world +x towards world +z.
struct PlanarPose {
    Vec2 position{0, 0};
    float angle = 0;
};

/// The 3D frame of a planar pose: a turn about world up and a shift at height 0.
Mat4 PlanarFrame(PlanarPose pose);
/// Planar pose of a placement matrix: its origin and the heading of its x axis (its z axis
/// when x points straight up or down).
PlanarPose PlanarPoseOf(const Mat4& world);
/// True when the two matrices differ by less than `tolerance` in every element.
bool NearlyEqual(const Mat4& a, const Mat4& b, float tolerance = 1e-5f);

/// Outline points closer than this are merged; Box2D refuses shorter edges. World units.
inline constexpr float kMinPointSpacing = 0.01f;

/// Farthest a footprint may reach from its body's frame, in metres: a canal is a few hundred
/// metres; past this Box2D's single-precision solver stops giving finite results.
inline constexpr float kMaxFootprintReach = 100000;

struct Footprint {
    struct Circle {
        Vec2 center;
        float radius;
    };
    /// Convex, counter-clockwise, 3..8 points.
    struct Polygon {
        std::array<Vec2, 8> points;
        int count = 0;
    };
    /// A line of edges (closed when `loop`); both sides of it collide.
    struct Chain {
        std::vector<Vec2> points;
        bool loop = false;
    };
    std::vector<Circle> circles;
    std::vector<Polygon> polygons;
    std::vector<Chain> chains;

    bool empty() const { return circles.empty() && polygons.empty() && chains.empty(); }
    void Clear();
};

/// True when every point and radius of `f` is finite and within kMaxFootprintReach.
bool WithinReach(const Footprint& f);

// Each adder maps the shape's local points through `toFrame` (collider local space to the
// body's 3D frame) and drops the height. A shape with no area in the plane adds nothing and
// returns false.

/// The convex hull of up to 8 plane points.
bool AddHull(Footprint& out, const Vec2* points, int count);
/// A box of `size` around `center`.
bool AddBox(Footprint& out, const Mat4& toFrame, Vec3 center, Vec3 size);
/// A sphere; its radius follows the largest axis scale.
bool AddSphere(Footprint& out, const Mat4& toFrame, Vec3 center, float radius);
/// A capsule of total `height` (caps included) along local axis 0 (x), 1 (y) or 2 (z).
bool AddCapsule(Footprint& out, const Mat4& toFrame, Vec3 center, float radius, float height,
                int axis);
/// A line through local points (x, z) at local height 0.
bool AddChain(Footprint& out, const Mat4& toFrame, const std::vector<Vec2>& points, bool loop);

}  // namespace engine
