// Navigation: outline triangulation, the mesh build and its errors, paths around obstacles,
// partial paths (on the Recast mesh and on the grid backend alike), baked meshes, the
// authored surface and an agent sailing its path.
#include "engine/kits/nav_mesh.h"

#include "engine/kits/nav_agent.h"
#include "engine/kits/nav_grid.h"
#include "engine/kits/nav_mesh_bake.h"
#include "engine/kits/nav_mesh_surface.h"
#include "engine/kits/outline_triangulate.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>

namespace {

using engine::NavMesh;
using engine::NavMeshBuildInput;
using engine::NavPath;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

// Checks path finding on flat water, from the triangles of one outline up to an agent that reaches
// its goal. Most cases take the Canal() input, change one thing in it, build a backend and then
// look at the path or the error text; a build has to succeed before a path can be asked for. The
// typed tests run once for NavMesh and once for NavGrid, so both are held to the same answers.
// Outlines are Vec2 lists whose second coordinate is world z.
std::vector<Vec2> Rect(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// Half the cross product of two edges. Taking the absolute value drops the winding, so clockwise
// and counter-clockwise outlines sum to the same area and a flipped triangle cannot cancel
// another.
float TriangleArea(const std::vector<Vec2>& pts, const std::array<int, 3>& t) {
    const Vec2 a = pts[t[0]], b = pts[t[1]], c = pts[t[2]];
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

TEST(OutlineTriangulateTest, CoversConvexAndConcaveOutlinesInEitherWinding) {
    // A 4 x 1 foot plus a 1 x 2 leg gives area 6, and six corners give 6 - 2 = 4 triangles. The
    // corner at (1, 1) is the concave one.
    const std::vector<Vec2> ell = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vec2> ellCw(ell.rbegin(), ell.rend());
    // The first corner comes twice in a row and again at the end. Four distinct corners remain,
    // hence 2 triangles of area 4 in all.
    const std::vector<Vec2> dup = {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    struct Case {
        const char* name;
        std::vector<Vec2> pts;
        size_t tris;
        float area;
    };
    const Case cases[] = {{"square", Rect(0, 0, 2, 2), 2, 4},
                          {"ell", ell, 4, 6},
                          {"ell clockwise", ellCw, 4, 6},
                          {"duplicates", dup, 2, 4},
                          {"two points", {{0, 0}, {1, 1}}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tris = engine::TriangulateOutline(c.pts);
        EXPECT_EQ(tris.size(), c.tris);
        float area = 0;
        // The triangles index the outline as it was passed in, repeated points included, not a
        // cleaned copy.
        for (const auto& t : tris) area += TriangleArea(c.pts, t);
        EXPECT_NEAR(area, c.area, 1e-5f);
    }
}

// A 20 x 10 canal with a wall across it from the lower bank, leaving a gap at the top.
NavMeshBuildInput Canal() {
    NavMeshBuildInput in;
    in.walkable = {Rect(-10, -5, 10, 5)};
    // The wall starts at z = -6, a metre outside the bank at -5, so no strip of water is left
    // below it. The gap runs from 2.5 to 5; the agent radius of 0.5 on both sides leaves 1.5 m, or
    // six cells.
    in.obstacles = {Rect(-0.5f, -6, 0.5f, 2.5f)};
    in.cellSize = 0.25f;
    in.agentRadius = 0.5f;
    return in;
}

// The comparisons are strict, so a path may touch the wall's faces. There is no lower z limit
// because the wall runs out through the bank.
bool InsideWall(Vec3 p) { return p.x > -0.5f && p.x < 0.5f && p.z < 2.5f; }

// Both navigation backends answer the same questions the same way.
template <class Backend>
class NavBackendTest : public testing::Test {};
using NavBackends = testing::Types<NavMesh, engine::NavGrid>;
TYPED_TEST_SUITE(NavBackendTest, NavBackends);

TYPED_TEST(NavBackendTest, PathGoesAroundTheWallThroughTheGap) {
    TypeParam mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(Canal(), error)) << error;
    // The branch is discarded for NavGrid at compile time, so that backend needs no polygonCount()
    // for this test.
    if constexpr (std::is_same_v<TypeParam, NavMesh>) {
        EXPECT_GT(mesh.polygonCount(), 0);
    }
    NavPath path;
    ASSERT_TRUE(mesh.FindPath(Vec3(-8, 0, -3), Vec3(8, 0, -3), path));
    EXPECT_TRUE(path.complete);
    // Start, end and at least one turn: the straight line along z = -3 would run through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -8, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 8, 0.3f);
    // The straight line is 16 m. Touching both upper wall corners takes 9.3 + 1 + 9.3 = 19.6 m,
    // and keeping the agent radius away from them only adds to that.
    EXPECT_GT(path.Length(), 19);  // up to the gap and back down, not straight across
    float top = -100;
    for (Vec3 c : path.corners) top = std::max(top, c.z);
    EXPECT_GT(top, 2.5f);
    // No part of any leg crosses the wall.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        // 51 samples per leg, both ends included. Even a 20 m leg is probed every 0.4 m, finer
        // than the 1 m thickness of the wall.
        for (int k = 0; k <= 50; ++k) {
            const Vec3 p =
                engine::Lerp(path.corners[i - 1], path.corners[i], 0.02f * static_cast<float>(k));
            EXPECT_FALSE(InsideWall(p)) << p.x << ", " << p.z;
        }
    }
}

// A mesh asked for one end again and again (from other starts, with another snap, after a
// rebuild) answers as a freshly built mesh does.
TYPED_TEST(NavBackendTest, RepeatedEndsAnswerAsAFreshMeshDoes) {
    NavMeshBuildInput sealed = Canal();
    sealed.obstacles = {Rect(-0.5f, -6, 0.5f, 6)};
    TypeParam mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(Canal(), error)) << error;
    struct Ask {
        Vec3 from, to;
        float snap;
        bool rebuildSealed;
    };
    const Vec3 end(8, 0, -3), offBank(8, 0, 5.6f);
    // The order matters, since each row follows what the same mesh answered before. Rows 2 and 3
    // are identical, and row 4 keeps the end but changes the snap. The off-bank end lies 0.6 m
    // outside the water and is asked with a wide, a narrow and again a wide snap, so an answer
    // kept for one snap must not serve another. Row 8 seals the canal and asks for an end already
    // used before the rebuild.
    const Ask asks[] = {
        {{-8, 0, -3}, end, 4.0f, false},     {{-7, 0, 4}, end, 4.0f, false},
        {{-7, 0, 4}, end, 4.0f, false},      {{6, 0, 0}, end, 0.5f, false},
        {{-8, 0, -3}, offBank, 4.0f, false}, {{-8, 0, -3}, offBank, 0.1f, false},
        {{-8, 0, -3}, offBank, 4.0f, false}, {{-8, 0, -3}, end, 4.0f, true},
        {{6, 0, 0}, end, 4.0f, false},
    };
    // Stays true once set: the last row does not rebuild, yet its reference must be sealed as
    // well.
    bool isSealed = false;
    for (const Ask& a : asks) {
        if (a.rebuildSealed) {
            ASSERT_TRUE(mesh.Build(sealed, error)) << error;
            isSealed = true;
        }
        // A new backend for each question has no earlier answers to reuse, which makes it the
        // reference.
        TypeParam fresh;
        ASSERT_TRUE(fresh.Build(isSealed ? sealed : Canal(), error)) << error;
        NavPath want, got;
        const bool found = fresh.FindPath(a.from, a.to, want, a.snap);
        EXPECT_EQ(mesh.FindPath(a.from, a.to, got, a.snap), found);
        EXPECT_EQ(got.complete, want.complete);
        // Compared without tolerance and also when no path was found, so a failed question must
        // leave the same result too.
        EXPECT_EQ(got.corners, want.corners);
    }
}

TYPED_TEST(NavBackendTest, SealedOffTargetGivesAPartialPathAndOffMeshPointsNone) {
    NavMeshBuildInput in = Canal();
    // From z = -6 to 6 the wall passes both banks, which splits the water into two separate
    // basins.
    in.obstacles = {Rect(-0.5f, -6, 0.5f, 6)};
    TypeParam mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(in, error)) << error;
    NavPath path;
    ASSERT_TRUE(mesh.FindPath(Vec3(-8, 0, 0), Vec3(8, 0, 0), path));
    EXPECT_FALSE(path.complete);
    // The partial path has to stop on the start's side of the wall.
    EXPECT_LT(path.corners.back().x, -0.5f);
    // x = 50 is 40 m past the bank, too far for the default snap. The path still holds the corners
    // of the previous call, so the failing call must empty it.
    EXPECT_FALSE(mesh.FindPath(Vec3(-8, 0, 0), Vec3(50, 0, 0), path));
    EXPECT_TRUE(path.corners.empty());
    Vec3 p;
    EXPECT_TRUE(mesh.ClosestPoint(Vec3(-12, 0, 0), p));
    // The bank at -10 moved in by the agent radius of 0.5; the tolerance is a little over one
    // cell.
    EXPECT_NEAR(p.x, -9.5f, 0.3f);
    EXPECT_FALSE(TypeParam().FindPath(Vec3(0), Vec3(1), path));
}

TYPED_TEST(NavBackendTest, BadInputIsRefusedWithAReason) {
    struct Case {
        const char* name;
        NavMeshBuildInput in;
        const char* error;
    };
    // Starts from a fresh Canal() each time, so every row carries just its own change.
    auto with = [](auto change) {
        NavMeshBuildInput in = Canal();
        change(in);
        return in;
    };
    // Radius 6 exceeds half of the 10 m width, so erosion leaves nothing. The 1e30 radius and the
    // 1e-30 cell give cell counts around 1e30 and 1e31: finite as floats but far beyond an int, so
    // they must be refused before any conversion.
    const Case cases[] = {
        {"empty", NavMeshBuildInput{}, "no walkable area"},
        {"nan", with([](NavMeshBuildInput& i) { i.walkable[0][1].x = NAN; }),
         "walkable[0] has a point that is not a finite number"},
        {"short", with([](NavMeshBuildInput& i) { i.obstacles[0].resize(2); }),
         "obstacles[0] has fewer than 3 points"},
        {"cell", with([](NavMeshBuildInput& i) { i.cellSize = 0; }), "cellSize"},
        {"radius", with([](NavMeshBuildInput& i) { i.agentRadius = -1; }), "agentRadius"},
        {"huge", with([](NavMeshBuildInput& i) { i.walkable[0] = Rect(-1e7f, 0, 1e7f, 1); }),
         "raise cellSize"},
        {"eroded away", with([](NavMeshBuildInput& i) { i.agentRadius = 6; }), "no water"},
        {"radius overflow", with([](NavMeshBuildInput& i) { i.agentRadius = 1e30f; }),
         "agentRadius is wider"},
        {"tiny cells", with([](NavMeshBuildInput& i) { i.cellSize = 1e-30f; }), "raise cellSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam mesh;
        std::string error;
        EXPECT_FALSE(mesh.Build(c.in, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_FALSE(mesh.valid());
    }
}

// A baked mesh is the built one: the same bytes when saved again, the same paths.
TEST(NavMeshBakeTest, SavedMeshLoadsBackAsTheSameMesh) {
    if (!NavMesh::SupportsBaked()) GTEST_SKIP() << "this backend keeps no baked meshes";
    NavMesh built, loaded;
    std::string error;
    ASSERT_TRUE(built.Build(Canal(), error)) << error;
    const std::vector<unsigned char> bytes = built.Save();
    ASSERT_TRUE(loaded.Load(bytes, error)) << error;
    // Saving the loaded mesh must reproduce every byte, so nothing may be lost or reordered on the
    // way in.
    EXPECT_EQ(loaded.Save(), bytes);
    EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
    NavPath a, b;
    ASSERT_TRUE(built.FindPath(Vec3(-8, 0, -3), Vec3(8, 0, -3), a));
    ASSERT_TRUE(loaded.FindPath(Vec3(-8, 0, -3), Vec3(8, 0, -3), b));
    EXPECT_EQ(a.corners, b.corners);
}

TEST(NavMeshBakeTest, DamagedBytesAreRefusedWithAReason) {
    if (!NavMesh::SupportsBaked()) GTEST_SKIP() << "this backend keeps no baked meshes";
    NavMesh built;
    std::string error;
    ASSERT_TRUE(built.Build(Canal(), error)) << error;
    const std::vector<unsigned char> good = built.Save();
    // The file header takes 16 bytes; Detour's tile header follows, its polygon count at +24.
    const auto withInt = [&](size_t at, int32_t v) {
        // Works on a copy, so each case has one damaged field. memcpy writes the value in the
        // machine's own byte order at any offset.
        std::vector<unsigned char> b = good;
        std::memcpy(b.data() + at, &v, sizeof v);
        return b;
    };
    std::vector<unsigned char> shorter(good.begin(), good.end() - 1), longer = good;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* error;
    };
    // Offsets 0, 4 and 12 fall in the file header, 16 and 40 in the tile. The "no tile" row keeps
    // exactly the 16 header bytes.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"other magic", withInt(0, 0x4e4f5045), "not a baked navigation mesh"},
        {"other version", withInt(4, 99), "not a baked navigation mesh"},
        {"negative polygon total", withInt(12, -1), "bad height or polygon count"},
        {"no tile", std::vector<unsigned char>(good.begin(), good.begin() + 16), "wrong size"},
        {"tile cut short", shorter, "not one this Detour reads"},
        {"tile too long", longer, "not one this Detour reads"},
        {"tile magic", withInt(16, 0), "not one this Detour reads"},
        {"huge polygon count", withInt(16 + 24, INT32_MAX), "not one this Detour reads"},
        {"negative polygon count", withInt(16 + 24, -5), "not one this Detour reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        // The mesh is valid before the load, so the checks below prove that a refused load also
        // drops the old content.
        ASSERT_TRUE(mesh.Build(Canal(), error));
        error.clear();
        EXPECT_FALSE(mesh.Load(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_FALSE(mesh.valid());
        EXPECT_TRUE(mesh.Save().empty());
    }
}

// The baked file is used when it is there and whole; otherwise the mesh is built and the
// reason kept, so a level never goes without its mesh.
TEST(NavMeshBakeTest, LoadOrBuildFallsBackToTheBuild) {
    if (!NavMesh::SupportsBaked()) GTEST_SKIP() << "this backend keeps no baked meshes";
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const NavMeshBuildInput in = Canal();
    NavMesh mesh;
    std::string note, error;
    EXPECT_EQ(engine::LoadOrBuildNavMesh(dir.str(), in, mesh, note, error),
              engine::NavMeshOrigin::Built);
    EXPECT_EQ(note, "");  // content without baked meshes is not asked for one

    // Once the directory exists, a missing file is worth a note; the build still goes ahead.
    fs::create_directories(dir.path() / engine::kBakedNavMeshDir);
    EXPECT_EQ(engine::LoadOrBuildNavMesh(dir.str(), in, mesh, note, error),
              engine::NavMeshOrigin::Built);
    EXPECT_NE(note.find("no baked navigation mesh"), std::string::npos) << note;

    const fs::path file = dir.path() / engine::BakedNavMeshName(in);
    ASSERT_TRUE(engine::WriteBakedNavMesh(file.string(), mesh.Save(), error)) << error;
    NavMesh baked;
    EXPECT_EQ(engine::LoadOrBuildNavMesh(dir.str(), in, baked, note, error),
              engine::NavMeshOrigin::Baked);
    // The note still held the text of the previous call, so success has to clear it.
    EXPECT_EQ(note, "");
    EXPECT_EQ(baked.Save(), mesh.Save());

    // Four bytes are shorter than the file header, so the load fails and the build takes over,
    // with the file named in the note.
    testing_support::WriteFile(file, "CSNV");
    EXPECT_EQ(engine::LoadOrBuildNavMesh(dir.str(), in, baked, note, error),
              engine::NavMeshOrigin::Built);
    EXPECT_NE(note.find(file.string()), std::string::npos) << note;
    EXPECT_TRUE(baked.valid());

    // Another canal has another name.
    NavMeshBuildInput moved = in;
    // One millimetre on one corner is enough for a new name. With an unchanged name, a file baked
    // for the old layout would be loaded for the new one.
    moved.walkable[0][0].x += 0.001f;
    EXPECT_NE(engine::BakedNavMeshName(moved), engine::BakedNavMeshName(in));
    moved = in;
    moved.agentRadius = 0.6f;
    EXPECT_NE(engine::BakedNavMeshName(moved), engine::BakedNavMeshName(in));
}

TEST(NavMeshSurfaceTest, AuthoredSurfaceFollowsItsPlacementAndAnAgentSailsThere) {
    TestWorld w;
    // A canal along z after the surface's quarter turn, with a pier from one bank.
    ASSERT_TRUE(w.Load(R"({"objects": [
      {"name": "Water", "position": [100, 0, 0], "rotation": [0, 90, 0], "components": [
        {"type": "NavMeshSurface", "cellSize": 0.25, "agentRadius": 0.5,
         "walkableBoxes": [{"center": [0, 0], "size": [20, 10]}],
         "obstacleBoxes": [{"center": [0, -2], "size": [1, 7]}]}]},
      {"name": "Boat", "position": [100, 0, -8], "components": [
        {"type": "NavAgent", "speed": 5}]}]})"));
    // After the turn the water spans x 95 to 105 and z -10 to 10. The pier covers local z -5.5 to
    // 1.5, so it blocks the straight line and leaves 3.5 m at the other bank.
    auto* surface = engine::NavMeshSurface::Current();
    ASSERT_NE(surface, nullptr);
    NavPath path;
    ASSERT_TRUE(surface->FindPath(Vec3(100, 0, -8), Vec3(100, 0, 8), path));
    ASSERT_GE(path.corners.size(), 3u);  // around the pier

    auto* agent = w.Get<engine::NavAgent>("Boat");
    ASSERT_TRUE(agent->SetDestination(Vec3(100, 0, 8)));
    EXPECT_TRUE(agent->hasPath());
    const float planned = agent->remainingDistance();
    EXPECT_GT(planned, 16);
    // Travel time at speed 5 plus one second of slack for the arrival.
    w.StepSeconds(planned / 5 + 1);
    EXPECT_FALSE(agent->hasPath());
    const Vec3 at = w.Find("Boat")->transform().position();
    EXPECT_NEAR(at.x, 100, 0.2f);
    EXPECT_NEAR(at.z, 8, 0.2f);
    // Facing its last leg.
    const Vec3 fwd = w.Find("Boat")->transform().forward();
    // Within 60 degrees of +z, since the last leg leads from the pier to z = 8.
    EXPECT_GT(fwd.z, 0.5f);
}

TEST(NavMeshSurfaceTest, BrokenSurfaceIsLoggedAndAgentsStay) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
      {"name": "Water", "components": [{"type": "NavMeshSurface", "cellSize": 0}]},
      {"name": "Boat", "components": [{"type": "NavAgent"}]}]})"));
    // The surface has neither boxes nor a usable cell size; the missing area is what gets
    // reported.
    EXPECT_TRUE(w.LogContains("Water: NavMeshSurface: no walkable area"));
    EXPECT_EQ(engine::NavMeshSurface::Current(), nullptr);
    EXPECT_FALSE(w.Get<engine::NavAgent>("Boat")->SetDestination(Vec3(5, 0, 5)));
    w.Step(10);
    EXPECT_EQ(w.Find("Boat")->transform().position(), Vec3(0));
}

}  // namespace
