// The finale boats: they wait for the finish, then each sails once to a random end spot.
#include "engine/kits/nav_agent.h"
#include "engine/kits/nav_mesh_surface.h"

#include "boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using testing_support::TestWorld;

// The spots text is pasted in as a raw JSON array, so it has to be valid JSON even when empty. The
// walkable box spans x -30 to 30 and z -5 to 45, which holds both starts, both spots and the later
// destination (0, 0, 10).
std::string Finale(const std::string& spots) {
    return R"({"objects": [
      {"name": "Level", "components": [{"type": "LevelSettings", "endSpots": )" +
           spots + R"(}],
       "children": [{"name": "SpotA", "position": [-20, 0, 40]},
                    {"name": "SpotB", "position": [20, 0, 40]}]},
      {"name": "Hud", "components": [{"type": "GlobalSettings"}]},
      {"name": "Water", "components": [{"type": "NavMeshSurface", "cellSize": 0.5,
        "walkableBoxes": [{"center": [0, 20], "size": [60, 50]}]}]},
      {"name": "Boat1", "components": [{"type": "NavAgent", "speed": 20},
        {"type": "EndGameBoats"}]},
      {"name": "Boat2", "position": [4, 0, 0], "components": [{"type": "NavAgent", "speed": 20},
        {"type": "EndGameBoats"}]}]})";
}

TEST(EndGameBoatsTest, WaitForTheFinishThenSailOnceToAnEndSpot) {
    boat_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(Finale(R"(["Level/SpotA", "Level/SpotB"])")));
    w.Step(30);
    EXPECT_FALSE(w.Get<engine::NavAgent>("Boat1")->hasPath());
    game::GlobalSettings::scr->isGameFinish = true;
    game::GlobalSettings::scr->totalTrash = 1;  // keeps the finish test of the display quiet
    w.Step();
    for (const char* name : {"Boat1", "Boat2"}) {
        SCOPED_TRACE(name);
        auto* agent = w.Get<engine::NavAgent>(name);
        const Vec3 d = agent->destination();
        // The pick is random, so either spot passes, and the test also accepts both boats at the
        // same one.
        EXPECT_TRUE(d == Vec3(-20, 0, 40) || d == Vec3(20, 0, 40));
        EXPECT_TRUE(agent->hasPath());
    }
    // The longest trip is Boat2 to SpotA, about 46.6 units or 2.3 s at speed 20, so 5 s leaves
    // room to arrive. Both spots have z = 40, so checking z alone covers either pick.
    w.StepSeconds(5);
    for (const char* name : {"Boat1", "Boat2"}) {
        const Vec3 at = w.Find(name)->transform().position();
        EXPECT_NEAR(at.z, 40, 0.3f) << name;
    }
    // Departed once: a new destination is not overwritten by the next frames.
    auto* agent = w.Get<engine::NavAgent>("Boat1");
    // This point is neither end spot, so a second departure would show as a changed destination.
    agent->SetDestination(Vec3(0, 0, 10));
    w.Step(5);
    EXPECT_EQ(agent->destination(), Vec3(0, 0, 10));
}

TEST(EndGameBoatsTest, NoEndSpotIsReportedAndTheBoatStays) {
    boat_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(Finale("[]")));
    w.Step();
    game::GlobalSettings::scr->isGameFinish = true;
    w.Step(10);
    EXPECT_TRUE(w.LogContains("Boat1: LevelSettings.endSpots is empty; the end boat stays"));
    // Boat1 has no position in the scene text, so it starts at the origin and staying means
    // exactly zero.
    EXPECT_EQ(w.Find("Boat1")->transform().position(), Vec3(0));
}

}  // namespace
