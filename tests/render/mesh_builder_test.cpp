/*
 * Builds each procedural shape and checks it by geometry instead of against stored vertex lists. A
 * table of builders with expected bounds and volumes goes through one loop that tests validity,
 * winding, normals and closedness. Further tests feed in sizes and counts out of range, follow
 * morph targets through merging, and damage a good box in one field at a time to see that
 * validation names that field. The bounds and volume helpers work on any indexed triangle mesh.
 */
#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Starts inside out, so the first point sets both corners. A mesh without positions leaves min
// above max, which fails any bounds check.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

Bounds BoundsOf(const MeshData& m) {
    Bounds b;
    for (glm::vec3 p : m.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Divergence theorem: positive only when every face winds counter-clockwise from outside.
double SignedVolume(const MeshData& m) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. The parts
    // outside the shape cancel only if the surface is closed, so the result means nothing for an
    // open mesh such as the quad.
    double v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Double precision keeps rounding small while many terms of opposite sign cancel.
        glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// The flags choose how strict the loop is: closed turns on the volume checks, and flat demands
// that vertex normals equal the face normal instead of merely lying on its side.
struct BuilderCase {
    const char* name;
    std::function<MeshData()> build;
    glm::vec3 min, max;  // expected bounds
    double volume;       // expected volume, 0 = only check it is positive
    bool closed;
    bool flat;
};

// A regular polygon is made of equal triangles around its centre, each of area r * r * sin(2 pi /
// sides) / 2. With 8 sides, radius 1 and height 2 this gives about 5.657, less than the 6.283 of a
// true cylinder, so a round formula would fail the tolerance.
double PolygonPrism(int sides, float r, float h) {
    return 0.5 * sides * r * r * std::sin(2 * 3.14159265358979 / sides) * h;
}

// Every shape here that stands on the ground has its minimum y at 0, while box, sphere and log are
// centred on the origin. The cone's volume is a third of the prism with the same base: 8.485 / 3 =
// 2.828.
std::vector<BuilderCase> Cases() {
    return {
        {"box",
         [] {
             return MeshBuilder::Box({1, 2, 3});
         },
         {-0.5f, -1, -1.5f},
         {0.5f, 1, 1.5f},
         6.0,
         true,
         true},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(1, 2, 8); },
         {-1, 0, -1},
         {1, 2, 1},
         PolygonPrism(8, 1, 2),
         true,
         true},
        {"cylinder smooth",
         [] { return MeshBuilder::Cylinder(1, 2, 8, Shading::Smooth); },
         {-1, 0, -1},
         {1, 2, 1},
         PolygonPrism(8, 1, 2),
         true,
         false},
        {"cone",
         [] { return MeshBuilder::Cone(1, 3, 8); },
         {-1, 0, -1},
         {1, 3, 1},
         PolygonPrism(8, 1, 3) / 3,
         true,
         true},
        {"sphere",
         [] { return MeshBuilder::Sphere(2, 1, Shading::Flat); },
         {-2, -2, -2},
         {2, 2, 2},
         0,
         true,
         true},
        {"sphere smooth",
         [] { return MeshBuilder::Sphere(2, 2); },
         {-2, -2, -2},
         {2, 2, 2},
         0,
         true,
         false},
        {"quad",
         [] {
             // The two sizes go to x and z, so the quad lies flat at y = 0.
             return MeshBuilder::Quad({4, 2});
         },
         {-2, 0, -1},
         {2, 0, 1},
         0,
         false,
         true},
        {"hull", [] { return MeshBuilder::Hull(6, 2, 1); }, {-1, 0, -3}, {1, 1, 3}, 0, true, true},
        {"hull smooth",
         [] { return MeshBuilder::Hull(6, 2, 1, Shading::Smooth); },
         {-1, 0, -3},
         {1, 1, 3},
         0,
         true,
         false},
        {"bottle",
         [] { return MeshBuilder::Bottle(0.5f, 2); },
         {-0.5f, 0, -0.5f},
         {0.5f, 2, 0.5f},
         0,
         true,
         true},
        {"log",
         [] { return MeshBuilder::Log(0.5f, 4, 8); },
         {-2, -0.5f, -0.5f},
         {2, 0.5f, 0.5f},
         PolygonPrism(8, 0.5f, 4),
         true,
         true},
        {"barrel",
         [] { return MeshBuilder::Barrel(1, 2, 8, Shading::Smooth); },
         {-1, 0, -1},
         {1, 2, 1},
         0,
         true,
         false},
        {"truck",
         [] {
             return MeshBuilder::Truck({2, 3, 6});
         },
         {-1, 0, -3},
         {1, 3, 3},
         0,
         true,
         true},
        {"cargo load",
         [] {
             // Without any morph weight the load is only a slab 0.02 high, although its size asks
             // for 1. The full height comes from the morph target tested further down.
             return MeshBuilder::CargoLoad({2, 1, 3});
         },
         {-1, 0, -1.5f},
         {1, 0.02f, 1.5f},
         2 * 3 * 0.02,
         true,
         true},
    };
}

TEST(MeshBuilder, ShapesAreValidClosedAndOutwardFacing) {
    for (const BuilderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        MeshData m = c.build();
        std::string error;
        ASSERT_TRUE(MeshBuilder::Validate(m, &error)) << error;
        ASSERT_GT(m.TriangleCount(), 0u);
        for (glm::vec3 n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        Bounds b = BoundsOf(m);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.min[k], c.min[k], 1e-4f) << "axis " << k;
            EXPECT_NEAR(b.max[k], c.max[k], 1e-4f) << "axis " << k;
        }
        // Vertex normals must agree with the winding, or lighting and culling disagree.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const std::uint32_t* t = &m.indices[i];
            glm::vec3 face = glm::normalize(glm::cross(m.positions[t[1]] - m.positions[t[0]],
                                                       m.positions[t[2]] - m.positions[t[0]]));
            for (int k = 0; k < 3; ++k) {
                float d = glm::dot(face, m.normals[t[k]]);
                // 0.999 allows rounding only. Smooth normals are blended from neighbouring faces,
                // so they need only point to the same side as the face.
                ASSERT_GT(d, c.flat ? 0.999f : 0.0f) << "triangle " << i / 3;
            }
        }
        if (!c.closed) continue;
        double volume = SignedVolume(m);
        EXPECT_GT(volume, 0.0);
        if (c.volume > 0) {
            // The tolerance is relative, a thousandth of the volume, so that the 0.12 of the cargo
            // load is checked as strictly as the 6 of the box.
            EXPECT_NEAR(volume, c.volume, c.volume * 1e-3);
        }
    }
}

TEST(MeshBuilder, BadSizesAndCountsAreClamped) {
    struct Case {
        const char* name;
        MeshData mesh;
        std::size_t triangles;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected counts reveal the clamps: sides stay within 3 and 64, and subdivisions within 0
    // and 4, since each level splits a triangle in four and 4 to the fourth is 256. A bad size
    // must not change the triangle count.
    const Case cases[] = {
        // 3 sides: 3 side quads and two 3-triangle caps.
        {"no sides", MeshBuilder::Cylinder(1, 1, 0), 3 * 2 + 2 * 3},
        {"huge sides", MeshBuilder::Cylinder(1, 1, 1 << 30), 64 * 2 + 2 * 64},
        {"negative subdivisions", MeshBuilder::Sphere(1, -5), 20},
        {"huge subdivisions", MeshBuilder::Sphere(1, 99), 20 * 256},
        {"nan radius", MeshBuilder::Cylinder(nan, 1, 6), 6 * 2 + 2 * 6},
        {"negative box", MeshBuilder::Box({-1, nan, 1e30f}), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_TRUE(MeshBuilder::Validate(c.mesh, &error)) << error;
        EXPECT_EQ(c.mesh.TriangleCount(), c.triangles);
    }
    Bounds b = BoundsOf(MeshBuilder::Box({-1, nan, 1e30f}));
    // The negative width becomes the smallest size, 0.001, and 1e30 becomes the largest, 10000.
    // The looser tolerance in z allows for float spacing at that magnitude.
    EXPECT_NEAR(b.max.x - b.min.x, 0.001f, 1e-6f);
    EXPECT_NEAR(b.max.z - b.min.z, 10000.0f, 1e-2f);
}

TEST(MeshBuilder, MorphTargetsFollowVerticesThroughFlattenAndAppend) {
    MeshData load = MeshBuilder::CargoLoad({2, 1, 2});
    ASSERT_EQ(load.morphTargets.size(), 1u);
    EXPECT_EQ(load.FindMorphTarget("fill"), 0);
    EXPECT_EQ(load.FindMorphTarget("empty"), -1);
    // One delta per vertex is the rule that lets a delta be looked up by vertex index.
    ASSERT_EQ(load.morphTargets[0].positionDeltas.size(), load.VertexCount());
    // At full weight the heap reaches its full height; the base stays on the ground.
    float top = 0, bottom = 1;
    // The start values are the opposite of what is expected, so the checks pass only if some
    // vertex really reaches each height.
    for (std::size_t i = 0; i < load.VertexCount(); ++i) {
        float y = load.positions[i].y + load.morphTargets[0].positionDeltas[i].y;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    EXPECT_NEAR(top, 1.0f, 1e-5f);
    EXPECT_NEAR(bottom, 0.0f, 1e-5f);

    MeshData a = MeshBuilder::Box({1, 1, 1});
    MeshBuilder::AddMorphTarget(a, "up", [](glm::vec3) { return glm::vec3(0, 1, 0); });
    MeshData b = MeshBuilder::Box({1, 1, 1});
    MeshBuilder::AddMorphTarget(b, "side", [](glm::vec3) { return glm::vec3(1, 0, 0); });
    // Targets are added to b in a different order than in the merged mesh, where "up" already
    // comes first from a. Append must therefore match them by name, not by position.
    MeshBuilder::AddMorphTarget(b, "up", [](glm::vec3) { return glm::vec3(0, 2, 0); });
    MeshData merged;
    MeshBuilder::Append(merged, a, glm::mat4(1));
    // Rotating the part rotates its deltas too: a quarter turn about z maps +x to +y.
    MeshBuilder::Append(merged, b, glm::rotate(glm::mat4(1), 1.5707963f, {0, 0, 1}));
    ASSERT_TRUE(MeshBuilder::Validate(merged));
    ASSERT_EQ(merged.morphTargets.size(), 2u);
    const auto& up = merged.morphTargets[static_cast<std::size_t>(merged.FindMorphTarget("up"))];
    const auto& side =
        merged.morphTargets[static_cast<std::size_t>(merged.FindMorphTarget("side"))];
    // Appended vertices follow the existing ones, so index na is the first vertex that came from
    // b.
    std::size_t na = a.VertexCount();
    EXPECT_NEAR(up.positionDeltas[0].y, 1.0f, 1e-5f);
    // The vertices of a never had a "side" target, so their deltas are filled with zeros to keep
    // the arrays as long as the positions.
    EXPECT_EQ(side.positionDeltas[0], glm::vec3(0));
    EXPECT_NEAR(side.positionDeltas[na].y, 1.0f, 1e-5f);
    // b's "up" delta (0, 2, 0) turns with the part into (-2, 0, 0).
    EXPECT_NEAR(up.positionDeltas[na].x, -2.0f, 1e-5f);
}

TEST(MeshBuilder, ValidateNamesTheBrokenField) {
    MeshData good = MeshBuilder::Box({1, 1, 1});
    struct Case {
        const char* field;
        std::function<void(MeshData&)> breakIt;
    };
    // The box has 12 triangles and so 36 indices. A 37th breaks the multiple of three, although
    // the index itself is in range. The last case gives a single delta for a mesh with many
    // vertices.
    const Case cases[] = {
        {"indices[", [](MeshData& m) { m.indices[5] = 1000; }},
        {"indices:", [](MeshData& m) { m.indices.push_back(0); }},
        {"normals", [](MeshData& m) { m.normals.pop_back(); }},
        {"positions/normals[", [](MeshData& m) { m.positions[3].y = std::nanf(""); }},
        {"morphTargets 'x'",
         [](MeshData& m) {
             m.morphTargets.push_back({"x", {glm::vec3(0)}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Damage is done to a copy, so each case has exactly one fault.
        MeshData m = good;
        c.breakIt(m);
        std::string error;
        EXPECT_FALSE(MeshBuilder::Validate(m, &error));
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    // Flatten and smooth normals skip out-of-range triangles instead of reading past the end.
    MeshData bad = good;
    // Only the first triangle uses this index slot, so flattening drops one triangle and keeps the
    // other 11.
    bad.indices[0] = 1u << 30;
    MeshData flat = MeshBuilder::Flatten(bad);
    EXPECT_TRUE(MeshBuilder::Validate(flat));
    EXPECT_EQ(flat.TriangleCount(), good.TriangleCount() - 1);
    MeshBuilder::ComputeSmoothNormals(bad);
    EXPECT_EQ(bad.normals.size(), bad.positions.size());
}

}  // namespace
}  // namespace engine
