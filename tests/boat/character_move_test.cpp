// Boat steering: dead zone, stop without coasting, speed by deflection, the turn towards the
// stick, and the follow camera.
#include "engine/core/reflect.h"
#include "engine/kits/floating_joystick.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/camera_follow.h"
#include "game/boat/ship_changer.h"
#include "game/boat/tool_reach.h"

#include "boat_scene.h"
#include "support/test_world.h"
#include "ui/ui_test_util.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::Quat;
using engine::Vec3;
using game::CharacterMove;
using testing_support::TestWorld;

/// Holds the stick at (h, v) in every physics step, in place of the joystick.
struct Stick : engine::Behaviour {
    float h = 0, v = 0;
    // Steering from the physics step keeps it in the same phase as real input, so the velocity and
    // turn are applied once per fixed step.
    void FixedUpdate() { GetComponent<CharacterMove>()->Steer(h, v); }
};
CS_TYPE(Stick) {}

struct Steering : ::testing::Test {
    TestWorld w;
    CharacterMove* move = nullptr;
    Stick* stick = nullptr;
    void SetUp() override {
        boat_test::FreshSave();
        ASSERT_TRUE(w.Load(boat_test::BoatScene()));
        move = CharacterMove::scr.get();
        move->SetEnabled(false);
        stick = w.Find("Boat")->AddComponent<Stick>();
        w.Step(1, 0.02f);
    }
    void Hold(float h, float v, int steps = 1) {
        stick->h = h;
        stick->v = v;
        w.Step(steps, 0.02f);
    }
    Vec3 velocity() { return w.Get<engine::Rigidbody>("Boat")->velocity(); }
    Quat heading() { return w.Find("Boat")->transform().rotation(); }
};

TEST_F(Steering, DeadZoneAndSpeedByDeflection) {
    struct Case {
        float h, v;
        bool running;
    };
    // The dead zone is tested per axis and its edge counts as movement: 0.1 runs, 0.0999 does not.
    // A NaN on one axis stops the boat even with the other fully pushed. The stick is not
    // normalised, so (-1, 1) gives 0.25 on both axes, while 0.3 alone gives 0.075.
    const Case cases[] = {{0, 0, false},    {0.09f, -0.09f, false}, {0.1f, 0, true},
                          {0, -0.1f, true}, {0.3f, 0, true},        {0, 0.0999f, false},
                          {-1, 1, true},    {NAN, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ", " + std::to_string(c.v));
        // Without this, a case that expects a stop would pass on a boat that had never moved.
        Hold(1, 0);  // moving before each case
        Hold(c.h, c.v);
        EXPECT_EQ(move->isRunning, c.running);
        // The fixed step is 0.02 s: v = (h, 0, v) x 12.5 x 0.02.
        const Vec3 want = c.running ? Vec3(c.h, 0, c.v) * 12.5f * 0.02f : Vec3(0);
        EXPECT_NEAR(velocity().x, want.x, 1e-6f);
        EXPECT_NEAR(velocity().z, want.z, 1e-6f);
        if (c.running) {
            // Checked only while running, because a stop leaves the last direction in place.
            EXPECT_EQ(move->moveDir, Vec3(c.h, 0, c.v));
        }
    }
}

TEST_F(Steering, ReleaseStopsAtOnceAndKeepsHeadingAndDirection) {
    // Five steps cover about two thirds of the half turn (1 - 0.8^5 = 0.67), so a boat that went
    // on turning after the release would be noticed.
    Hold(0, -1, 5);
    const Quat turned = heading();
    const Vec3 before = w.Find("Boat")->transform().position();
    Hold(0, 0);
    EXPECT_EQ(velocity(), Vec3(0));
    EXPECT_FALSE(move->isRunning);
    EXPECT_EQ(heading(), turned);
    EXPECT_EQ(move->moveDir, Vec3(0, 0, -1));
    EXPECT_EQ(w.Find("Boat")->transform().position(), before);  // no coasting
}

TEST_F(Steering, TurnsTowardsTheStickByTenTimesTheStep) {
    Hold(1, 0);
    const Quat target = engine::LookRotation(Vec3(1, 0, 0));
    // The fraction is 10 x 0.02 = 0.2 of the angle that is left, not of the whole turn. After four
    // steps 0.8^4 = 0.41 of the quarter turn remains, about 37 degrees.
    Quat want = engine::Slerp(Quat(1, 0, 0, 0), target, 0.2f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(heading(), want)), 1, 1e-6f);
    for (int i = 0; i < 3; ++i) want = engine::Slerp(want, target, 0.2f);
    Hold(1, 0, 3);
    EXPECT_NEAR(std::abs(glm::dot(heading(), want)), 1, 1e-5f);
    Hold(1, 0, 60);
    EXPECT_NEAR(std::abs(glm::dot(heading(), target)), 1, 1e-5f);
}

// The level's joystick over the whole screen, the menu and game panels, and the boat.
std::string JoystickLevel() {
    return boat_test::BoatScene("Collect", "four", boat_test::kJoystickAndPanels);
}

struct JoystickDriving : ui_test::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        boat_test::FreshSave();
        // The save record has to be replaced before this load, since the scene's components may
        // read it as they start.
        LoadOrFail(JoystickLevel());
        tw.Step(1, 0.02f);
    }
    engine::Vec3 velocity() { return tw.Get<engine::Rigidbody>("Boat")->velocity(); }
};

TEST_F(JoystickDriving, FirstPressStartsTheGameAndTheStickDrivesTheBoat) {
    EXPECT_EQ(CharacterMove::scr->joystickControl(),
              tw.Get<engine::FloatingJoystick>("Canvas/Joystick"));
    EXPECT_FALSE(game::SA::IsGame());
    EXPECT_TRUE(tw.Find("UI/Menu")->activeSelf());
    tw.PointerDown(300, 400);
    tw.Step(1, 0.02f);
    EXPECT_TRUE(game::SA::IsGame());
    EXPECT_FALSE(tw.Find("UI/Menu")->activeSelf());
    EXPECT_TRUE(tw.Find("UI/Game")->activeSelf());
    EXPECT_FALSE(CharacterMove::scr->isRunning);  // pressed, not yet dragged

    // The background is 200 wide, so its rim lies 100 from the centre, which sits at the press
    // point; moving 50 gives 0.5.
    tw.PointerMove(350, 400);  // half way to the rim: h = 0.5
    tw.Step(2, 0.02f);
    EXPECT_TRUE(CharacterMove::scr->isRunning);
    EXPECT_NEAR(velocity().x, 0.5f * 12.5f * 0.02f, 1e-6f);
    tw.PointerUp(350, 400);
    tw.Step(1, 0.02f);
    EXPECT_FALSE(CharacterMove::scr->isRunning);
    EXPECT_EQ(velocity(), Vec3(0));

    // A later press steers again but changes no panel.
    tw.Find("UI/Menu")->SetActive(true);
    // The menu was shown again by hand, so a second start of the game would hide it. It must stay
    // visible.
    tw.PointerDown(300, 400);
    tw.Step(1, 0.02f);
    EXPECT_TRUE(tw.Find("UI/Menu")->activeSelf());
}

// Between the end of a level and its reload (the end delay, the end panels) a press steers
// nothing into a new start: only the menu starts a level.
TEST_F(JoystickDriving, APressAfterTheLevelEndedDoesNotStartItAgain) {
    tw.PointerDown(300, 400);
    tw.Step(1, 0.02f);
    tw.PointerUp(300, 400);
    tw.Step(1, 0.02f);
    game::SA::EndGame(false, 4, false, false);
    ASSERT_FALSE(game::SA::IsGame());
    tw.PointerDown(300, 400);
    tw.Step(1, 0.02f);
    EXPECT_FALSE(game::SA::IsGame());
    EXPECT_TRUE(tw.Find("UI/Game")->activeSelf());
    EXPECT_FALSE(tw.Find("UI/Menu")->activeSelf());
}

// A hull the size of the level's beside `wall`, steered by the stick. No drag, so the speed
// read is the steering's own: 600 x 0.02 = 12 units/s.
struct WallRun {
    TestWorld w;
    Stick* stick = nullptr;
    explicit WallRun(const std::string& wall) {
        EXPECT_TRUE(w.Load(R"({"objects": [
          {"name": "Boat", "components": [{"type": "Rigidbody"},
            {"type": "CapsuleCollider", "radius": 2.5, "height": 11, "direction": 2},
            {"type": "CharacterMove", "moveSpeed": 600}]},
          )" + wall + "]}"));
        CharacterMove::scr->SetEnabled(false);
        stick = w.Find("Boat")->AddComponent<Stick>();
    }
    engine::Transform& boat() { return w.Find("Boat")->transform(); }
};

TEST(WallSlide, KeepsTheAlongWallShareOfItsSpeed) {
    // Degrees from head-on against a long wall whose face is at z = 10.
    for (float degrees : {10.f, 15.f, 20.f, 30.f, 45.f, 60.f, 80.f}) {
        SCOPED_TRACE(degrees);
        WallRun run(R"({"name": "Wall", "position": [0, 0, 12], "components": [
                          {"type": "BoxCollider", "size": [1000, 1, 4]}]})");
        const float a = glm::radians(degrees);
        run.stick->h = std::sin(a);
        run.stick->v = std::cos(a);
        run.w.Step(100, 0.02f);  // at the wall, turned into the stick
        const float from = run.boat().position().x;
        run.w.Step(50, 0.02f);
        const float share = (run.boat().position().x - from) / 12;
        EXPECT_GE(share, std::sin(a) * 0.97f);
        EXPECT_LE(share, 1.0f);
        EXPECT_LT(run.boat().position().z, 10.f);  // still on the water side
    }
}

TEST(WallSlide, ComesOffAConvexCornerMetHeadOn) {
    // The block covers x < 0, z > 10; the boat heads straight at its corner (0, 10).
    for (float offset : {0.f, 0.05f, -0.05f}) {
        SCOPED_TRACE(offset);
        WallRun run(R"({"name": "Block", "position": [-100, 0, 110], "components": [
                          {"type": "BoxCollider", "size": [200, 1, 200]}]})");
        run.boat().SetPosition(Vec3(8 + offset, 0, 2));
        run.boat().SetRotation(engine::LookRotation(Vec3(-1, 0, 1)));
        run.stick->h = -0.7071f;
        run.stick->v = 0.7071f;
        run.w.Step(150, 0.02f);
        // Three seconds at 12 units/s: well past the point, one way or the other.
        const Vec3 p = run.boat().position();
        EXPECT_TRUE(p.z > 16 || p.x < -6) << p.x << ", " << p.z;
    }
}

TEST(CameraFollowTest, KeepsTheOffsetAfterAllUpdatesAndLeavesRotation) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Boat", "position": [3, 0, 4], "components": [{"type": "Spinner"}]},
        {"name": "Cam", "rotation": [60, 0, 0], "components": [
          {"type": "CameraFollow", "target": "Boat", "offset": [0, 20, -10]}]}]})"));
    w.Step();
    const engine::Transform& cam = w.Find("Cam")->transform();
    // The offset is added along the world axes: (3, 0, 4) + (0, 20, -10) = (3, 20, -6). The
    // camera's own tilt of 60 degrees does not bend it.
    EXPECT_EQ(cam.position(), Vec3(3, 20, -6));
    w.Find("Boat")->transform().SetPosition(Vec3(-1, 0, 0));
    const Quat rotation = cam.rotation();
    w.Step();
    // One step is enough to reach the new place exactly, so the camera follows without smoothing.
    EXPECT_EQ(cam.position(), Vec3(-1, 20, -10));
    EXPECT_EQ(cam.rotation(), rotation);
}

}  // namespace

namespace {

TEST(ToolReachTest, SlidesBackJustEnoughToKeepClearOfTheStone) {
    const struct {
        float reach, clear, most, want;
    } cases[] = {
        {9.75f, -1, 4.5f, 0},       // open water
        {9.75f, 20, 4.5f, 0},       // stone further than the tool
        {9.75f, 8, 4.5f, 2.05f},    // 0.3 m kept clear
        {9.75f, 5.5f, 4.5f, 4.5f},  // against the wall: no further than it can
        {9.75f, 5.5f, -1, 0},      {NAN, 5, 4.5f, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(game::ToolReach::Needed(c.reach, c.clear, c.most), c.want, 1e-5f)
            << c.reach << " " << c.clear << " " << c.most;
}

}  // namespace

namespace {

using game::ShipManager;
using Ships = ShipManager::Ships;

// The lowest world z any active, enabled mesh below `tool` reaches.
float LowestDrawnZ(const engine::Object& tool) {
    float lowest = INFINITY;
    for (engine::MeshRenderer* r : tool.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::MeshData* mesh = r->enabled() ? r->meshData() : nullptr;
        if (!mesh) continue;
        const engine::Mat4 world = r->transform().localToWorldMatrix();
        for (const Vec3& p : mesh->positions)
            lowest = std::min(lowest, (world * engine::Vec4(p, 1)).z);
    }
    return lowest;
}

// On the shipped level 1 the boat is put nose first against the basin's bottom wall (the
// stone edge at z = -24), head-on and at a slant, and backed off from it: whichever ship it
// is, no drawn part of its tool reaches past the edge, and in open water every tool reaches
// as far out as it was made to.
TEST(ToolReachTest, EveryToolStaysOnTheWaterSideOfTheShippedBasinWall) {
    constexpr float kEdge = -24;
    const struct {
        Ships ship;
        int32_t range;  // 5 and up: the double saw, the round magnet
        const char* tool;
    } tools[] = {
        {Ships::Collect, 0, "Boat/CollectShip/Collector"},
        {Ships::OilPumper, 0, "Boat/OilShipHull/OilShip"},
        {Ships::OilPumper, 10, "Boat/OilShipHull/OilShip"},
        {Ships::Saw, 0, "Boat/SawShipHull/SawShip"},
        {Ships::Saw, 10, "Boat/SawShipHull/SawShip"},
        {Ships::Magnet, 0, "Boat/MagnetShip/Crane"},
        {Ships::Magnet, 10, "Boat/MagnetShip/Crane"},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(std::string(t.tool) + " range " + std::to_string(t.range));
        game::SaveData& save = boat_test::FreshSave();
        save.rangeCollect = save.rangeOil = save.rangeSaw = save.rangeMagnet = t.range;
        TestWorld w;
        game::ToolReach::SetDrawn(true);  // only runs that draw slide the parts
        ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
        w.Step(5);  // the boat's start step picks the level's own ship
        ShipManager& ships = *ShipManager::scr;
        ships.ship = t.ship;
        ships.ChangeShip();
        // The boat stands still here: no dock may change its ship back.
        for (game::ShipChanger* c : engine::FindObjectsOfType<game::ShipChanger>())
            c->gameObject().SetActive(false);
        CharacterMove::scr->SetEnabled(false);
        engine::Transform& boat = CharacterMove::scr->transform();
        const float x = boat.position().x;
        const engine::Object* tool = w.Find(t.tool);
        ASSERT_TRUE(tool && tool->activeInHierarchy());
        // Far out in the basin first: the drawn tool at full reach.
        boat.SetPosition({x, 0, kEdge + 20});
        boat.SetRotation(glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)));
        w.Step(3);
        const float open = LowestDrawnZ(*tool) - boat.position().z;
        for (const float degrees : {0.f, 30.f}) {
            for (const float gap : {0.2f, 1.5f, 3.f}) {
                SCOPED_TRACE(std::to_string(degrees) + " degrees, " + std::to_string(gap) + " m");
                const float a = glm::radians(180 + degrees);
                boat.SetRotation(glm::angleAxis(a, Vec3(0, 1, 0)));
                // The hull (11 m long, 5 wide) stops `gap` short of the stone.
                const float bow = 5.5f * std::cos(glm::radians(degrees)) +
                                  2.5f * std::sin(glm::radians(degrees));
                boat.SetPosition({x, 0, kEdge + bow + gap});
                w.Step(3);
                EXPECT_GE(LowestDrawnZ(*tool), kEdge - 0.01f);
            }
        }
        boat.SetRotation(glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)));
        boat.SetPosition({x, 0, kEdge + 20});
        w.Step(60);
        EXPECT_EQ(ships.ship, t.ship);
        EXPECT_NEAR(LowestDrawnZ(*tool) - boat.position().z, open, 0.01f);
    }
}

}  // namespace
