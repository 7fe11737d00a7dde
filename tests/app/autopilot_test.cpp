// The autopilot: in a small canal it finds the trash around an island through the joystick,
// sells at the station; and the program's --autoplay run wins level 1 with the level content.
#include "app/autopilot.h"

#include "engine/kits/nav_mesh_surface.h"
#include "game/economy/truck_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/economy/upgrade_zone.h"
#include "game/ui/panel_manager.h"

#include "boat/boat_scene.h"
#include "ui/ui_test_util.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

using game::CharacterMove;
using game::ShipManager;

// Water 40 x 70 (kept a boat's half-width from the banks) with an island between the boat and the
// trash, two items, the sell station at the far end, the joystick over the whole screen and the
// menu and game panels.
std::string Canal() {
    return boat_test::BoatScene("Collect", "four", R"(
  {"name": "Water", "components": [{"type": "NavMeshSurface", "cellSize": 0.5,
     "agentRadius": 2.5,
     "walkableBoxes": [{"center": [0, 25], "size": [40, 70]}],
     "obstacleBoxes": [{"center": [0, 12], "size": [24, 4]}]}]},
  {"name": "Island", "position": [0, 0, 12], "components": [
     {"type": "BoxCollider", "size": [24, 1, 4]}]},
  {"name": "P0", "layer": 8, "position": [6, 0, 22], "components": [
     {"type": "SphereCollider", "radius": 0.4}, {"type": "CollectableThrash"}]},
  {"name": "P1", "layer": 8, "position": [-9, 0, 32], "components": [
     {"type": "SphereCollider", "radius": 0.4}, {"type": "CollectableThrash"}]},
  {"name": "Trucks", "components": [{"type": "TruckManager",
     "truckBlends": ["Trucks/Garbage/Load"], "truckList": ["Trucks/Garbage"]}],
   "children": [{"name": "Point", "position": [0, 2, 62]},
     {"name": "Garbage", "children": [{"name": "Load",
        "components": [{"type": "SkinnedMeshRenderer", "mesh": "cargo"}]}]}]},
  {"name": "PlasticStation", "position": [0, 0, 52], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [6, 1, 6]},
     {"type": "PlasticSell", "sellPoint": "Trucks/Point"}]},
)" + boat_test::kJoystickAndPanels);
}

struct AutopilotCanal : ui_test::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        boat_test::FreshSave();
        LoadOrFail(Canal());
        tw.Step(1, 0.02f);
    }
    void TearDown() override {
        UiTest::TearDown();
    }
};

TEST_F(AutopilotCanal, CollectsAroundTheIslandAndSells) {
    ASSERT_NE(engine::NavMeshSurface::Current(), nullptr);
    CharacterMove::scr->moveSpeed = 400;  // 8 m/s at full stick
    app::Autopilot pilot(tw.world());
    int frame = 0;
    const auto run = [&](int frames, auto done) {
        for (; frames > 0 && !done(); --frames, ++frame) {
            pilot.BeforeFrame(0.02f);
            tw.Step(1, 0.02f);
        }
        return done();
    };
    // Its first press on the joystick starts the game.
    ASSERT_TRUE(run(60, [] { return game::SA::IsGame(); })) << Log();
    ASSERT_TRUE(run(1500, [&] { return ShipManager::scr->currentCollect == 2; }))
        << "boat at x " << CharacterMove::scr->transform().position().x << " z "
        << CharacterMove::scr->transform().position().z << "\n"
        << Log();
    // Nothing is left to collect: it drives into the station, stops, and the sale pays.
    ASSERT_TRUE(run(1500, [] { return game::SA::Data().coins >= 20; }))
        << "goal " << static_cast<int>(pilot.goal()) << "\n"
        << Log();
    EXPECT_EQ(ShipManager::scr->currentCollect, 0);
    EXPECT_LT(frame, 2500);
}

/// Runs the program; returns its exit code.
int RunGame(const std::string& args) {
    const std::string cmd = std::string(CS_GAME_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AutopilotProgram, WinsLevelOneAndLogsItsStartAndWin) {
    if (!std::filesystem::exists(std::string(CS_ASSETS_DIR) + "/resources/Levels/Level 1.json"))
        GTEST_SKIP() << "no level content yet";
    testing_support::TempDir dir;
    ASSERT_EQ(RunGame("--headless --autoplay --data-dir " + dir.str() +
                      " --until-level 1 --frames 150000"),
              0);
    std::ifstream in(dir.path() / "analytics" / "app-events.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"levelStart\""), std::string::npos);
    EXPECT_NE(all.find("\"levelFinish\""), std::string::npos);
    EXPECT_NE(all.find("\"win\""), std::string::npos);
}

TEST(AutopilotProgram, AFullyUpgradedCollectorWithCoinsToSpareStillWinsALevelWithAShop) {
    if (!std::filesystem::exists(std::string(CS_ASSETS_DIR) + "/resources/Levels/Level 2.json"))
        GTEST_SKIP() << "no second level yet";
    // Its maxed range shows a green button that buys nothing: it must not wait on it.
    testing_support::TempDir dir;
    ASSERT_EQ(RunGame("save set " + dir.str() + "/save.data privacyPolicyAccepted=true level=1 "
                      "rangeCollect=10 capacityCollect=60 coins=100000"),
              0);
    EXPECT_EQ(RunGame("--headless --autoplay --data-dir " + dir.str() +
                      " --until-level 2 --frames 100000"),
              0);
}

// Quit in the middle of the saw level once the plastic is gone, then play on: the boat starts
// as the collector with nothing left for it, and its first press lands on the level's fade-in,
// so the autopilot has to press again on its way to the changer.
TEST(AutopilotProgram, AResumedLevelWithNothingLeftForTheFirstShipIsStillWon) {
    if (!std::filesystem::exists(std::string(CS_ASSETS_DIR) + "/resources/Levels/Level 5.json"))
        GTEST_SKIP() << "no fifth level yet";
    testing_support::TempDir dir;
    ASSERT_EQ(RunGame("save set " + dir.str() + "/save.data privacyPolicyAccepted=true level=4"), 0);
    ASSERT_EQ(RunGame("--headless --autoplay --data-dir " + dir.str() + " --frames 8500"), 0);
    EXPECT_EQ(RunGame("--headless --autoplay --data-dir " + dir.str() +
                      " --until-level 5 --frames 30000"),
              0);
}

// The saw level with its wreck: the last log the wreck throws lies where the hull passes
// over it, and the run through it must go on until the saw at the bow has met it. (Seed 3
// turned back over it every second, for ever.)
TEST(AutopilotProgram, TheSawLevelIsWonWhateverTheSeed) {
    if (!std::filesystem::exists(std::string(CS_ASSETS_DIR) + "/resources/Levels/Level 5.json"))
        GTEST_SKIP() << "no fifth level yet";
    for (int seed : {0, 1, 2, 3}) {
        SCOPED_TRACE(seed);
        testing_support::TempDir dir;
        ASSERT_EQ(RunGame("save set " + dir.str() + "/save.data privacyPolicyAccepted=true level=4 "
                          "coins=200 capacityCollect=35 rangeCollect=5"),
                  0);
        EXPECT_EQ(RunGame("--headless --autoplay --seed " + std::to_string(seed) + " --data-dir " + dir.str() +
                          " --until-level 5 --frames 20000"),
                  0);
    }
}

}  // namespace

namespace {

// Every shipped level in order and then the first of the loop, from a fresh save: no level
// may be left that the autopilot cannot finish.
TEST(AutopilotProgram, WinsEveryLevelAndTheFirstLoopedOne) {
    testing_support::TempDir dir;
    const std::string out = (dir.path() / "out.txt").string();
    const std::string cmd = std::string(CS_GAME_EXE) + " --headless --autoplay --data-dir " +
                            dir.str() + "/data --until-level 31 --frames 3000000 >" + out +
                            " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;
    for (int level = 1; level <= 30; ++level)
        EXPECT_NE(all.find("saved level " + std::to_string(level) + " at frame"), std::string::npos)
            << all;
}

}  // namespace
