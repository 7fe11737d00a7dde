// The canal's banks traced from water boxes and islands, and what it builds in a level.
#include "game/level/canal.h"

#include "engine/kits/nav_mesh_surface.h"
#include "engine/physics/collider_shapes.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using game::Canal;
using game::CanalBox;

// Checks the corner count of each traced loop, then probes both sides of each stretch. The counts
// show which edges were merged or cut away. The probes fix the direction, so an island's loop has
// to run the opposite way round from the outer bank to keep the water on its left.
TEST(CanalTest, BankLoopsFollowTheWaterAndGoRoundIslands) {
    struct Case {
        const char* name;
        std::vector<CanalBox> water, islands;
        // Kept in ascending order, because the traced counts are sorted before the comparison; the
        // order of the loops themselves is left open.
        std::vector<size_t> corners;  // per loop
    };
    // The T has 8 corners: 4 of the basin, 2 where the canal joins it at 10 and 2 at the far end,
    // as the shared edge disappears. The L keeps (0,0), (20,0), (20,40), (10,40), (10,10) and
    // (0,10), so 6.
    const std::vector<Case> cases = {
        {"one box", {{{0, 0}, {10, 20}}}, {}, {4}},
        {"corners given either way round", {{{10, 20}, {0, 0}}}, {}, {4}},
        {"basin and canal: a T", {{{-30, -20}, {30, 10}}, {{-10, 10}, {10, 100}}}, {}, {8}},
        {"overlapping boxes: an L", {{{0, 0}, {20, 10}}, {{10, 0}, {20, 40}}}, {}, {6}},
        {"island inside", {{{0, 0}, {40, 40}}}, {{{10, 10}, {20, 20}}}, {4, 4}},
        {"island across a canal splits it", {{{0, 0}, {10, 40}}}, {{{-5, 15}, {15, 20}}}, {4, 4}},
        {"apart boxes", {{{0, 0}, {5, 5}}, {{10, 0}, {15, 5}}}, {}, {4, 4}},
        {"no water", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto loops = Canal::BankLoops(c.water, c.islands);
        std::vector<size_t> corners;
        for (const auto& l : loops) corners.push_back(l.size());
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, c.corners) << c.name;
        // The water lies just left of every bank stretch.
        for (const auto& l : loops)
            for (size_t k = 0; k < l.size(); ++k) {
                // The modulo joins the last corner to the first, so the closing stretch is probed
                // too.
                const Vec2 a = l[k], b = l[(k + 1) % l.size()];
                const Vec2 dir = glm::normalize(b - a);
                // A quarter turn of the direction. For a stretch from (0,0) to (10,0) it gives
                // (0,1), so the probe is (5, 0.25) in the water and its mirror (5, -0.25) is off
                // it.
                const Vec2 left{-dir.y, dir.x};
                const Vec2 probe = (a + b) * 0.5f + left * 0.25f;
                EXPECT_TRUE(Canal::IsWater(c.water, c.islands, probe)) << c.name;
                EXPECT_FALSE(Canal::IsWater(c.water, c.islands, probe - left * 0.5f)) << c.name;
            }
    }
}

// Samples the area on a grid and counts the land pieces over each point: one where there is
// neither water nor island, none elsewhere.
TEST(CanalTest, LandPiecesCoverAllButTheWaterAndIslandsOnce) {
    struct Case {
        const char* name;
        std::vector<CanalBox> water, islands;
    };
    const std::vector<Case> cases = {
        {"one box", {{{0, 0}, {10, 20}}}, {}},
        {"basin and canal: a T", {{{-30, -20}, {30, 10}}, {{-10, 10}, {10, 100}}}, {}},
        {"overlapping boxes: an L", {{{0, 0}, {20, 10}}, {{10, 0}, {20, 40}}}, {}},
        {"island inside", {{{0, 0}, {40, 40}}}, {{{10, 10}, {20, 20}}}},
        {"island across a canal", {{{0, 0}, {10, 40}}}, {{{-5, 15}, {15, 20}}}},
        {"apart boxes", {{{0, 0}, {5, 5}}, {{10, 0}, {15, 5}}}, {}},
    };
    constexpr float kMargin = 12;
    // Sorts the corners first, so either order works. A negative `grow` shrinks the box, which
    // keeps points on a shared border from counting for both neighbours.
    const auto inBox = [](const CanalBox& b, Vec2 p, float grow) {
        const Vec2 lo = glm::min(b.from, b.to) - grow, hi = glm::max(b.from, b.to) + grow;
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    };
    for (const Case& c : cases) {
        const std::vector<CanalBox> land = Canal::LandPieces(c.water, c.islands, kMargin);
        // Starts inside out, so the first box sets both bounds.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const auto* list : {&c.water, &c.islands})
            for (const CanalBox& b : *list) {
                lo = glm::min(lo, glm::min(b.from, b.to));
                hi = glm::max(hi, glm::max(b.from, b.to));
            }
        int holes = 0, twice = 0;
        // Points fall on .25 and .75 while the boxes have whole-number edges, so no sample lies on
        // an edge, and the 0.1 shrink below cannot lose one that is 0.25 inside.
        for (float z = lo.y - kMargin + 0.25f; z < hi.y + kMargin; z += 0.5f)
            for (float x = lo.x - kMargin + 0.25f; x < hi.x + kMargin; x += 0.5f) {
                const Vec2 p{x, z};
                const bool island = std::any_of(c.islands.begin(), c.islands.end(),
                                                [&](const CanalBox& b) { return inBox(b, p, 0); });
                const bool covered = Canal::IsWater(c.water, c.islands, p) || island;
                const auto pieces = std::count_if(land.begin(), land.end(),
                                                  [&](const CanalBox& b) { return inBox(b, p, -0.1f); });
                holes += !covered && pieces == 0;
                // Counts land laid over water or an island as well as pieces that overlap each
                // other.
                twice += (covered && pieces > 0) || pieces > 1;
            }
        EXPECT_EQ(holes, 0) << c.name;
        EXPECT_EQ(twice, 0) << c.name;
    }
    // Without water there is nothing to surround, so the margin alone yields no land.
    EXPECT_TRUE(Canal::LandPieces({}, {}, kMargin).empty());
}

TEST(CanalTest, BuildsBanksAndANavigationSurfaceThatAvoidsIslands) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Canal", "components": [{"type": "Canal",
        "water": [{"from": [-20, 0], "to": [20, 60]}],
        "islands": [{"from": [-8, 20], "to": [8, 40]}]}]}]})"));
    w.Step();
    // Two bank loops are expected, as for the inside island above: one for the water's edge and
    // one round the island.
    EXPECT_NE(w.Get<engine::PolygonCollider>("Canal/Bank0"), nullptr);
    EXPECT_NE(w.Get<engine::PolygonCollider>("Canal/Bank1"), nullptr);
    EXPECT_NE(w.Find("Canal/Island0"), nullptr);
    engine::NavMeshSurface* nav = engine::NavMeshSurface::Current();
    ASSERT_NE(nav, nullptr);
    engine::NavPath path;
    // Both ends are on the centre line, with the island from z = 20 to 40 between them. A route
    // touching its corners would be about 14.4 + 20 + 14.4 = 48.8 m, so the bound of 50 also asks
    // for some clearance.
    ASSERT_TRUE(nav->FindPath({0, 0, 8}, {0, 0, 52}, path));
    EXPECT_TRUE(path.complete);
    // Round the island rather than straight through it (44 m).
    EXPECT_GT(path.Length(), 50);
}

TEST(CanalTest, ThemeIsReadByNameAndTownWhenLeftOut) {
    struct Case {
        // Brings its own trailing comma, since it is spliced in ahead of "water"; left empty, the
        // JSON stays valid.
        const char* field;  // JSON text put in the component, may be empty
        bool loads;
        game::CanalTheme theme;
    };
    const std::vector<Case> cases = {
        {"", true, game::CanalTheme::town},
        {R"("theme": "park",)", true, game::CanalTheme::park},
        {R"("theme": "harbour",)", true, game::CanalTheme::harbour},
        {R"("theme": "works",)", true, game::CanalTheme::works},
        {R"("theme": "moon",)", false, game::CanalTheme::town},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld w;
        const bool loaded = w.Load(std::string(R"({"objects": [{"name": "Canal", "components": [)") +
                                   R"({"type": "Canal", )" + c.field +
                                   R"( "water": [{"from": [-5, 0], "to": [5, 20]}]}]}]})");
        EXPECT_EQ(loaded, c.loads) << c.field;
        // An unknown name has to fail the whole load and be named in the log. The case's theme is
        // not compared then.
        if (!c.loads) {
            EXPECT_TRUE(w.LogContains("theme")) << c.field;
            continue;
        }
        const Canal* canal = w.Get<Canal>("Canal");
        ASSERT_NE(canal, nullptr) << c.field;
        EXPECT_EQ(canal->theme, c.theme) << c.field;
    }
}

}  // namespace
