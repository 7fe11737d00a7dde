// The canal's theme props: on land only, off keep-clear ground, apart from each other, the
// same every time for the same level.
#include "game/level/canal_props.h"

#include "game/level/canal.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using game::Canal;
using game::CanalBox;
using game::CanalTheme;

// Checks where props are placed around a canal, first by calling the placement directly and then
// through a loaded level. The direct test runs four themes over three shapes and compares each
// prop with the water, the road and the props before it, then places them again to see the same
// result. The level test steps the world once and reads the props as children of the canal object.
TEST(CanalPropsTest, StandOnLandOffKeepClearGroundAndApart) {
    struct Case {
        const char* name;
        std::vector<CanalBox> water, islands;
    };
    // The island leaves 20 m of water on either side. The two arms of the dog-leg overlap in a 12
    // m square at the corner, so land must be judged against all boxes together.
    const std::vector<Case> shapes = {
        {"basin and canal", {{{-32, -24}, {32, 14}}, {{-13, 14}, {13, 150}}}, {}},
        {"canal round an island", {{{-30, 0}, {30, 120}}}, {{{-10, 30}, {10, 90}}}},
        {"narrow dog-leg", {{{0, 0}, {12, 60}}, {{0, 48}, {70, 60}}}, {}},
    };
    // The road the trucks drive along beside the basin.
    const std::vector<game::CanalClearBox> keepClear = {{{-40, 0}, {18, 200}}};
    for (CanalTheme theme : {CanalTheme::town, CanalTheme::park, CanalTheme::harbour, CanalTheme::works})
        for (const Case& c : shapes) {
            const std::string what = std::string(c.name) + " / theme " +
                                     std::to_string(static_cast<int>(theme));
            const auto props = game::PlaceCanalProps(c.water, c.islands, theme, 7, keepClear);
            // Without a minimum count the loops below would pass on an empty list.
            EXPECT_GT(props.size(), 10u) << what;
            for (size_t i = 0; i < props.size(); ++i) {
                const auto& p = props[i];
                EXPECT_TRUE(game::CanalCircleOnLand(c.water, c.islands, p.at, p.radius, 0.5f))
                    << what << ": " << p.model << " at " << p.at.x << ", " << p.at.y;
                // The half width of 9 grows by the prop's radius, so its edge must stay off the
                // road and not just its centre.
                EXPECT_FALSE(std::abs(p.at.x + 40) < 9 + p.radius && std::abs(p.at.y) < 100)
                    << what << ": " << p.model << " on the road";
                // Looks at earlier props only, which tests each pair once. Circles may touch but
                // not overlap.
                for (size_t j = 0; j < i; ++j)
                    EXPECT_GE(glm::length(props[j].at - p.at), props[j].radius + p.radius)
                        << what << ": " << p.model << " on " << props[j].model;
            }
            const auto again = game::PlaceCanalProps(c.water, c.islands, theme, 7, keepClear);
            ASSERT_EQ(again.size(), props.size()) << what;
            // Compared index by index, so the order must repeat as well as the places.
            for (size_t i = 0; i < props.size(); ++i) {
                EXPECT_EQ(again[i].model, props[i].model) << what;
                EXPECT_EQ(again[i].at, props[i].at) << what;
            }
        }
    EXPECT_TRUE(game::PlaceCanalProps({}, {}, CanalTheme::park, 1, {}).empty());
}

// In a level: the props are built under the canal once the level's keep-clear boxes exist,
// and each loads its model.
TEST(CanalPropsTest, ALevelsCanalBuildsItsThemesPropsAwayFromTheTrucksRoad) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Canal", "components": [{"type": "Canal", "theme": "harbour",
            "water": [{"from": [-20, 0], "to": [20, 80]}]}]},
        {"name": "Road", "position": [-30, 0, 40],
         "components": [{"type": "PropClearance", "size": [12, 200]}]}]})"))
        << (w.log().empty() ? "" : w.log().front());
    w.Step();
    engine::Object* props = w.Find("Canal/Props");
    ASSERT_NE(props, nullptr);
    const engine::Transform& all = props->transform();
    ASSERT_GT(all.childCount(), 10);
    for (int i = 0; i < all.childCount(); ++i) {
        const engine::Transform* t = all.GetChild(i);
        const engine::Vec3 p = t->position();
        const std::string name = t->gameObject().name();
        // The 12 m wide road centred on x = -30 ends 4 m short of the bank at -20, so a strip of
        // land remains between them.
        EXPECT_FALSE(p.x > -36 && p.x < -24) << name << " on the road";
        // Tests the prop's centre only; the test above covers the full circle.
        EXPECT_FALSE(Canal::IsWater({{{-20, 0}, {20, 80}}}, {}, {p.x, p.z})) << name;
    }
    EXPECT_FALSE(w.LogContains("model"));
}

}  // namespace
