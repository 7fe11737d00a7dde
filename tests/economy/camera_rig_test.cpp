// The camera rigs: the player view's eased follow offset, the sell view switched by a station
// and the field of view held across screen shapes.
#include "engine/kits/animator.h"
#include "engine/kits/virtual_camera.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/economy/fov_scaler.h"
#include "game/economy/sell_camera.h"

#include "economy_scene.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vec3;
using game::FOVScaler;
using game::VirtualCameras;
using testing_support::TestWorld;

TEST(CameraRigTest, OffsetEasesByTwiceTheFrameTimeAndSnapsFromHalfASecond) {
    const Vec3 goal(7.5f, 80, -40);
    Vec3 o(0, 0, 0);
    // Each step covers 2 * dt = 1/30 of what is left, so after 12 steps (29/30)^12, about 0.666,
    // remains and 0.334 is done.
    for (int i = 0; i < 12; ++i) o = VirtualCameras::EaseOffset(o, 1, 1.0f / 60);
    // About a third of the way in 12 frames at 60 per second.
    EXPECT_NEAR(o.y / 80, 1 - std::pow(1 - 2.0f / 60, 12.0f), 1e-5);
    EXPECT_NEAR(o.y / 80, 0.334f, 0.002f);
    // At 0.5 s the share 2 * dt reaches 1 and the offset lands on the goal; at 2 s the share must
    // stop at 1, or the offset would overshoot. Zero and negative times leave the start value
    // alone.
    const struct {
        float dt;
        Vec3 expected;
    } cases[] = {{0.5f, goal}, {2.0f, goal}, {0.0f, Vec3(1, 2, 3)}, {-1.0f, Vec3(1, 2, 3)}};
    for (const auto& c : cases) {
        const Vec3 r = VirtualCameras::EaseOffset(Vec3(1, 2, 3), 1, c.dt);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.dt;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.dt;
        EXPECT_FLOAT_EQ(r.z, c.expected.z) << c.dt;
    }
}

TEST(CameraRigTest, TheLookAheadLeadsFurthestDownScreenAndReturnsWhenStopped) {
    // The full lead is 6 up-screen, 16 down-screen and 8 sideways, scaled by the stick's length up
    // to 1: 0.5 gives 4, while -1.4 counts as -1 and gives -8.
    const struct {
        const char* name;
        Vec3 moveDir;
        bool running;
        Vec3 settled;
    } cases[] = {
        {"up-screen", {0, 0, 1}, true, {0, 0, 6}},
        {"down-screen", {0, 0, -1}, true, {0, 0, -16}},
        {"sideways, a long stick is capped", {-1.4f, 0, 0}, true, {-8, 0, 0}},
        {"half a stick, half the lead", {0.5f, 0, 0}, true, {4, 0, 0}},
        {"stopped", {0, 0, -1}, false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is more than 3 units from each settled lead, so one eased frame can be told
        // from a snap: the closest, (4, 0, 0), is about 3.16 away.
        Vec3 lead(3, 0, 3);
        const Vec3 first = VirtualCameras::EaseLead(lead, c.moveDir, c.running, 1.0f / 60);
        EXPECT_LT(glm::distance(first, c.settled), glm::distance(lead, c.settled)) << "eased";
        EXPECT_GT(glm::distance(first, c.settled), 0.5f) << "not snapped";
        for (int i = 0; i < 600; ++i)
            lead = VirtualCameras::EaseLead(lead, c.moveDir, c.running, 1.0f / 60);
        EXPECT_NEAR(glm::distance(lead, c.settled), 0, 1e-3f);
    }
    // A NaN frame time must leave the lead as it was, because a NaN stored once would carry on
    // into later frames.
    EXPECT_EQ(VirtualCameras::EaseLead(Vec3(1, 0, 1), Vec3(0, 0, 1), true, NAN), Vec3(1, 0, 1));
}

struct Views : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        economy_test::FreshSave();
        // Of the four views just the player's starts active, so a test can tell that the station
        // switched the sell view on. A failed load here is fatal, and gtest then skips the test
        // body.
        ASSERT_TRUE(economy_test::LoadSellScene(w, "Collect", R"(
  {"name": "Views", "components": [{"type": "VirtualCameras", "playerCam": "Views/Player",
     "sellCam": "Views/Sell", "endCam": "Views/End", "tutorialCam": "Views/Tutorial"}],
   "children": [
     {"name": "Player", "components": [{"type": "VirtualCamera", "followOffset": [0, 0, 0]}]},
     {"name": "Sell", "active": false, "components": [{"type": "VirtualCamera", "priority": 20}]},
     {"name": "End", "active": false}, {"name": "Tutorial", "active": false}]},
  {"name": "SellView", "position": [20, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]}, {"type": "SellCamera"}]},
  {"name": "Log", "position": [0, 0, 50], "components": [{"type": "BoxCollider"}]})"));
    }
    engine::VirtualCamera& player() { return *w.Get<engine::VirtualCamera>("Views/Player"); }
    // Reads the object's own active flag, which the station flips inside its callback, so no frame
    // has to run before asking.
    bool SellShown() { return w.Find("Views/Sell")->activeSelf(); }
};

TEST_F(Views, ThePlayerViewLeadsAlongTheLastStickValue) {
    EXPECT_EQ(VirtualCameras::scr->playerCam.get(), w.Find("Views/Player"));
    EXPECT_EQ(player().follow.get(), w.Find("Boat")) << "the boat made itself the target";
    // The stick's x picks the side: -1 settles at -7.5, where the 1 passed to EaseOffset above
    // gives 7.5. The 0.5 along z leaves the offset's z at -40.
    game::CharacterMove::scr->moveDir = Vec3(-1, 0, 0.5f);
    // The offset starts at zero, and 600 frames that each close 1/30 of the gap leave far less
    // than the 0.001 allowed.
    w.Step(600, 1.0f / 60);
    EXPECT_NEAR(player().followOffset.x, -7.5f, 1e-3f);
    EXPECT_NEAR(player().followOffset.y, 80, 1e-3f);
    EXPECT_NEAR(player().followOffset.z, -40, 1e-3f);
}

TEST_F(Views, TheSellViewShowsOnlyForTheStoppedBoat) {
    auto* station = w.Get<game::SellCamera>("SellView");
    engine::Collider& boat = *w.Get<engine::Collider>("Boat");
    engine::Collider& log = *w.Get<engine::Collider>("Log");

    game::CharacterMove::scr->isRunning = true;
    // The callbacks are called by hand, so the boat needn't really be in the station's volume and
    // no physics step comes between the checks.
    station->OnTriggerStay(boat);
    EXPECT_FALSE(SellShown()) << "driving through";
    game::CharacterMove::scr->isRunning = false;
    station->OnTriggerStay(log);
    EXPECT_FALSE(SellShown()) << "not the boat";
    station->OnTriggerStay(boat);
    EXPECT_TRUE(SellShown());
    station->OnTriggerExit(log);
    EXPECT_FALSE(SellShown()) << "any collider leaving ends it";
    station->OnTriggerStay(boat);
    EXPECT_TRUE(SellShown()) << "the boat's next stay brings it back";
    station->OnTriggerExit(boat);
    EXPECT_FALSE(SellShown());
    // A second exit with no stay in between must be harmless and leave IsInside false.
    station->OnTriggerExit(boat);
    EXPECT_FALSE(station->IsInside());
}

TEST(FovScalerTest, TheHorizontalFieldIsHeldOnNarrowScreensOnly) {
    // About 35.98 degrees across is 60 degrees up at 9:16. Narrower screens widen the vertical
    // angle to keep that width: at 9:18 it is 2 * atan(tan(17.99) / 0.5), about 66. Wider ones
    // such as 3:4 stay at 60.
    const struct {
        float width, height, vertical;
    } cases[] = {{9, 16, 60.0f}, {3, 4, 60.0f}, {16, 9, 60.0f}, {9, 18, 66.0f}, {9, 19.5f, 70.3f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(
            FOVScaler::VerticalFov(35.98339f, c.width / c.height, FOVScaler::kDefaultAspect),
            c.vertical, 0.05f)
            << c.width << ":" << c.height;
    }
}

TEST(FovScalerTest, FixesTheMainCameraAtStartAndEveryFrameOnlyWhenAsked) {
    // 450x900 is 9:18 and calls for 66; 450x975 is 9:19.5 and calls for 70.3. Without
    // updateInEditor the first value stays after the resize, and isVirtualCamera keeps the
    // authored 45 throughout.
    const struct {
        const char* flags;
        float atStart, afterResize;
    } cases[] = {
        {R"("updateInEditor": false)", 66.0f, 66.0f},
        {R"("updateInEditor": true)", 66.0f, 70.3f},
        {R"("isVirtualCamera": true, "updateInEditor": true)", 45.0f, 45.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        TestWorld w;
        w.world().input().screenSize = {450, 900};
        ASSERT_TRUE(w.Load(std::string(R"({"objects": [{"name": "Cam", "tag": "MainCamera",
            "components": [{"type": "Camera", "fieldOfView": 45}, {"type": "FOVScaler", )") +
                           c.flags + "}]}]}"));
        w.Step(1);
        auto* cam = w.Get<engine::Camera>("Cam");
        EXPECT_NEAR(cam->fieldOfView, c.atStart, 0.05f);
        w.world().input().screenSize = {450, 975};
        w.Step(1);
        EXPECT_NEAR(cam->fieldOfView, c.afterResize, 0.05f);
    }
}

}  // namespace

namespace {

// Every corner of the main camera's frame meets the ground in front of the far plane, so
// neither the sky behind the world nor the world's edge shows. Returns the corner that
// fails, or an empty string.
std::string FrameLeavesTheWorld(const engine::Camera& cam, float width, float height) {
    const Vec3 eye = cam.transform().position();
    for (float x : {0.0f, width})
        for (float y : {0.0f, height}) {
            // A point at depth 1 under the corner, less the eye, gives the corner's ray; it is
            // normalised so that toGround comes out as a distance.
            const Vec3 dir = glm::normalize(cam.ScreenToWorldPoint(Vec3(x, y, 1)) - eye);
            // The ground is the plane y = 0. From 80 m up, a ray with a dir.y of -0.5 meets it
            // after 160 m; a level or rising ray doesn't meet it and counts as infinite.
            const float toGround = dir.y < 0 ? eye.y / -dir.y : INFINITY;
            // Written as a negated less-than so that NaN fails too. The length along a corner ray
            // exceeds its depth, so the check is a little stricter than the far plane itself.
            if (!(toGround < cam.farClipPlane))
                return "corner (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") meets the ground at " + std::to_string(toGround) + " m";
        }
    return "";
}

// The cutaways as the level scene authors them, at the shapes the game is played at: the
// sell view while a full truck drives off and back, the canal tutorial's view and the end
// view, each followed for its whole blend and hold.
TEST(CutawayFraming, NoCutawayShowsTheSkyOrTheWorldsEdge) {
    const struct { float width, height; } screens[] = {{450, 800}, {450, 975}, {1080, 1920}};
    for (const auto& screen : screens) {
        for (const char* view : {"SellCam", "TutorialCam", "EndCam"}) {
            SCOPED_TRACE(std::string(view) + " at " + std::to_string(screen.width / screen.height));
            TestWorld w;
            w.world().input().screenSize = {screen.width, screen.height};
            ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
            w.Step(30);
            const engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            w.Find(std::string("VirtualCameras/") + view)->SetActive(true);
            // Started by hand, as no sale runs here to send the truck off.
            if (std::string(view) == "SellCam") w.Get<engine::Animator>("Trucks")->Play("Leave");
            // Five seconds at 60 frames each, checked frame by frame because a blend can show the
            // edge midway although both its ends are fine.
            for (int frame = 0; frame < 60 * 5; ++frame) {
                w.Step(1, 1.0f / 60);
                const std::string bad = FrameLeavesTheWorld(*cam, screen.width, screen.height);
                ASSERT_EQ(bad, "") << "frame " << frame;
            }
        }
    }
}

// The level scene as shipped: its virtual cameras author their own lens, and the fitted
// field of view must still reach the main camera, in the player view and through blends.
TEST(FovScalerTest, TheLevelScenesMainCameraKeepsTheFittedFieldOfView) {
    const struct {
        float width, height, fov;
    } cases[] = {{450, 975, 70.3f}, {450, 800, 60.0f}, {1080, 1920, 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width / c.height);
        TestWorld w;
        w.world().input().screenSize = {c.width, c.height};
        ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
        w.Step(30);
        const engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        EXPECT_NEAR(cam->fieldOfView, c.fov, 0.05f);
        // Another view takes over and blends in: the lens stays fitted.
        engine::Object* sell = w.Find("VirtualCameras/SellCam");
        ASSERT_NE(sell, nullptr);
        sell->SetActive(true);
        w.Step(30);
        EXPECT_NEAR(cam->fieldOfView, c.fov, 0.05f);
    }
}

}  // namespace
