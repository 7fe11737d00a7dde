// Outlines in the water plane: 3D shapes under rotation and scale, and planar poses.
#include "engine/physics/footprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using engine::Footprint;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// Checks the outlines that 3D shapes leave when flattened onto the x-z plane. Shapes are placed by
// a matrix and added to a Footprint, whose circles, polygons and chains are folded into one
// bounding box and compared with bounds worked out by hand. Further tests cover the winding of
// hulls, the merging of chain points and the heading read from a tilted placement. In the 2D
// points y stands for the world's z.
struct Extent {
    // Starts inside out, so the first point added sets both corners. An empty footprint leaves it
    // that way.
    Vec2 min{1e9f}, max{-1e9f};
};

Extent ExtentOf(const Footprint& f) {
    Extent e;
    auto add = [&e](Vec2 p, float r) {
        // A circle reaches its radius to every side; corners and chain points pass 0 and count as
        // bare points.
        e.min = glm::min(e.min, p - Vec2(r));
        e.max = glm::max(e.max, p + Vec2(r));
    };
    for (auto& c : f.circles) add(c.center, c.radius);
    // Reads the first count entries only, as count says how many of the points are in use.
    for (auto& p : f.polygons)
        for (int i = 0; i < p.count; ++i) add(p.points[static_cast<size_t>(i)], 0);
    for (auto& c : f.chains)
        for (Vec2 p : c.points) add(p, 0);
    return e;
}

// Applied right to left: scale first, then turn, then move, so the scale works along the shape's
// own axes.
Mat4 Place(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    return glm::translate(Mat4(1), position) * glm::mat4_cast(engine::EulerDegrees(eulerDegrees)) *
           glm::scale(Mat4(1), scale);
}

TEST(FootprintTest, ShapesProjectToTheirPlaneExtent) {
    // For a shape with no area the bounds are left empty and are not compared.
    struct Case {
        const char* name;
        std::function<bool(Footprint&)> add;
        bool hasArea;
        // Worked for the sphere: its centre is at x = 1 and its radius 0.5 grows by the largest
        // scale, 3, to 1.5, so x runs from -0.5 to 2.5. The capsule of height 4 along x reaches 2
        // each way, caps included.
        Vec2 min, max;  // (x, z)
        size_t circles, polygons;
    };
    const Vec3 one(1);
    // clang-format off
    const Case cases[] = {
        {"box, scaled and moved",
         [&](Footprint& f) { return AddBox(f, Place({3, 9, 1}, {}, {2, 1, 1}), {}, {1, 1, 2}); },
         true, {2, 0}, {4, 2}, 0, 1},
        {"box stood up: its height lies along z",
         [&](Footprint& f) { return AddBox(f, Place({}, {90, 0, 0}, one), {}, {1, 4, 1}); },
         true, {-0.5f, -2}, {0.5f, 2}, 0, 1},
        {"box seen edge-on has no area",
         [&](Footprint& f) { return AddBox(f, Place({}, {}, {1, 1, 0}), {}, one); },
         false, {}, {}, 0, 0},
        {"sphere follows the largest scale",
         [&](Footprint& f) { return AddSphere(f, Place({}, {}, {1, 3, 1}), {1, 0, 0}, 0.5f); },
         true, {-0.5f, -1.5f}, {2.5f, 1.5f}, 1, 0},
        {"upright capsule is a circle",
         [&](Footprint& f) { return AddCapsule(f, Mat4(1), {}, 0.5f, 4, 1); },
         true, {-0.5f, -0.5f}, {0.5f, 0.5f}, 1, 0},
        {"capsule along x is two caps and a box",
         [&](Footprint& f) { return AddCapsule(f, Mat4(1), {}, 0.5f, 4, 0); },
         true, {-2, -0.5f}, {2, 0.5f}, 2, 1},
        {"capsule along x, turned a quarter about up",
         [&](Footprint& f) { return AddCapsule(f, Place({}, {0, 90, 0}, one), {}, 0.5f, 4, 0); },
         true, {-0.5f, -2}, {0.5f, 2}, 2, 1},
        {"short capsule is a circle",
         [&](Footprint& f) { return AddCapsule(f, Mat4(1), {}, 1, 1, 2); },
         true, {-1, -1}, {1, 1}, 1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Footprint f;
        EXPECT_EQ(c.add(f), c.hasArea);
        EXPECT_EQ(f.circles.size(), c.circles);
        EXPECT_EQ(f.polygons.size(), c.polygons);
        // Nothing was added, so there is no extent to measure.
        if (!c.hasArea) continue;
        const Extent e = ExtentOf(f);
        EXPECT_NEAR(e.min.x, c.min.x, 1e-4f);
        EXPECT_NEAR(e.min.y, c.min.y, 1e-4f);
        EXPECT_NEAR(e.max.x, c.max.x, 1e-4f);
        EXPECT_NEAR(e.max.y, c.max.y, 1e-4f);
    }
}

// The input has a repeated corner, a point on an edge, one a hair off that edge and one inside.
// The four corners of the 2 x 2 square should remain.
TEST(FootprintTest, HullIsCounterClockwiseWithoutRepeatsOrCollinearPoints) {
    const Vec2 pts[] = {{0, 0}, {1, 0}, {1, 0.001f}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {0, 0}};
    Footprint f;
    ASSERT_TRUE(AddHull(f, pts, 8));
    const auto& p = f.polygons.at(0);
    ASSERT_EQ(p.count, 4);
    for (int i = 0; i < p.count; ++i) {
        const Vec2 a = p.points[static_cast<size_t>(i)];
        const Vec2 b = p.points[static_cast<size_t>((i + 1) % 4)];
        const Vec2 c = p.points[static_cast<size_t>((i + 2) % 4)];
        // Positive when the three corners turn left. For (0,0), (2,0), (2,2) it is 2 * 2 - 0 * 2 =
        // 4; a collinear corner would give 0.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0);
    }
    // Points on one line enclose no area, so no hull is made.
    const Vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(AddHull(f, line, 3));
    // One coordinate that is not a number is enough to refuse the whole set.
    const Vec2 bad[] = {{0, 0}, {1, 0}, {0, std::nanf("")}};
    EXPECT_FALSE(AddHull(f, bad, 3));
}

TEST(FootprintTest, ChainsMergeClosePointsAndNeedEnoughOfThem) {
    Footprint f;
    // The second point is 0.001 from the first and merges into it, which leaves two: enough for an
    // open chain.
    EXPECT_TRUE(AddChain(f, Mat4(1), {{0, 0}, {0, 0.001f}, {0, 5}}, false));
    EXPECT_EQ(f.chains.at(0).points.size(), 2u);
    // Two points can't close a loop, though they would do as an open chain.
    EXPECT_FALSE(AddChain(f, Mat4(1), {{0, 0}, {0, 5}}, true));
    // Both points merge into one, which is too few even for an open chain.
    EXPECT_FALSE(AddChain(f, Mat4(1), {{1, 1}, {1, 1}}, false));
    // A loop whose last point repeats the first closes on its own.
    EXPECT_TRUE(AddChain(f, Mat4(1), {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true));
    // Index 1, because the two refused chains added nothing.
    EXPECT_EQ(f.chains.at(1).points.size(), 3u);
}

TEST(FootprintTest, PlanarPoseReadsHeadingAndFrameRebuildsIt) {
    for (float yaw : {0.0f, 30.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        // The pitch of 10 degrees checks that the heading is read properly from a tilted placement
        // too.
        const Mat4 m = Place({4, 7, -2}, {10, yaw, 0}, Vec3(1));
        const engine::PlanarPose pose = engine::PlanarPoseOf(m);
        EXPECT_NEAR(pose.position.x, 4, 1e-5f);
        // The pose's y is the world's z; the height of 7 drops out.
        EXPECT_NEAR(pose.position.y, -2, 1e-5f);
        // Local +z goes the same way in the plane under the pose's frame and the placement.
        const Vec3 viaFrame = Vec3(engine::PlanarFrame(pose) * engine::Vec4(0, 0, 1, 0));
        const Vec3 viaPlace = Vec3(m * engine::Vec4(0, 0, 1, 0));
        // Both are normalized because the tilt shortens the direction in the plane. The dot
        // product of unit vectors is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(glm::normalize(Vec2(viaFrame.x, viaFrame.z)),
                             glm::normalize(Vec2(viaPlace.x, viaPlace.z))),
                    1, 1e-5f);
    }
    // Looking straight down, the heading comes from the z axis.
    const engine::PlanarPose down = engine::PlanarPoseOf(Place({}, {0, 0, 90}, Vec3(1)));
    EXPECT_TRUE(std::isfinite(down.angle));
}

}  // namespace
