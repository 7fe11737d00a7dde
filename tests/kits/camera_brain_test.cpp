// The camera brain: which virtual camera is live, how views blend, and follow offsets.
#include "engine/kits/camera_brain.h"

#include "engine/core/object.h"
#include "engine/kits/scene_systems.h"
#include "engine/kits/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/ui/camera_view.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using engine::Vec3;
using engine::VirtualCamera;

// A player view following the boat, and sell and end views placed by hand, all 60 degrees
// except the sell view. Blends default to 2 s, eased.
const char* kRig = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "CameraBrain"}]},
    {"name": "Boat", "position": [5, 0, 5]},
    {"name": "PlayerCam", "rotation": [60, 0, 0], "components": [{"type": "VirtualCamera",
        "priority": 10, "follow": "Boat", "followOffset": [0, 80, -40]}]},
    {"name": "SellCam", "active": false, "position": [105, 80, -35], "components": [
        {"type": "VirtualCamera", "priority": 20, "fieldOfView": 40}]},
    {"name": "EndCam", "active": false, "position": [0, 10, 0], "components": [
        {"type": "VirtualCamera", "priority": 20}]}
]})";

class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AddSceneSystems(w.world());
        ASSERT_TRUE(w.Load(kRig)) << (w.log().empty() ? "" : w.log().front());
        brain = w.Get<engine::CameraBrain>("Main Camera");
        cam = w.Get<engine::Camera>("Main Camera");
        w.Step(1, kDt);
    }
    void TearDown() override { engine::CameraView::ClearMain(); }
    Vec3 CamPos() { return cam->transform().position(); }
    VirtualCamera* Live() { return brain->activeVirtualCamera(); }
    VirtualCamera* Vc(const char* name) { return w.Get<VirtualCamera>(name); }

    static constexpr float kDt = 0.125f;  // exact in floats: 16 frames make 2 s
    testing_support::TestWorld w;
    engine::CameraBrain* brain = nullptr;
    engine::Camera* cam = nullptr;
};

TEST_F(CameraBrainTest, TheFirstViewCutsToTheFollowPoint) {
    EXPECT_EQ(Live(), Vc("PlayerCam"));
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(CamPos(), Vec3(5, 80, -35));
    const float same = glm::dot(cam->transform().rotation(), engine::EulerDegrees({60, 0, 0}));
    EXPECT_NEAR(std::abs(same), 1, 1e-5f);
    EXPECT_EQ(cam->fieldOfView, 60);
    // The interface's copy of the main camera's view is this frame's.
    EXPECT_TRUE(engine::CameraView::HasMain());
    const Vec3 boat = engine::CameraView::Main().WorldToScreenPoint({5, 0, 5});
    EXPECT_NEAR(boat.x, 225, 0.01f);
}

TEST_F(CameraBrainTest, OffsetsAreReadEveryFrameAndFollowTheTarget) {
    Vc("PlayerCam")->followOffset = {7.5f, 80, -40};
    w.Find("Boat")->transform().SetPosition({0, 0, 100});
    w.Step(1, kDt);
    EXPECT_EQ(CamPos(), Vec3(7.5f, 80, 60));

    // In the target's axes the offset swings round with the boat.
    Vc("PlayerCam")->followSpace = engine::FollowSpace::Target;
    Vc("PlayerCam")->followOffset = {0, 10, -20};
    w.Find("Boat")->transform().SetEulerAngles({0, 90, 0});
    w.Step(1, kDt);
    const Vec3 p = CamPos();
    EXPECT_NEAR(p.x, -20, 1e-4f);
    EXPECT_NEAR(p.y, 10, 1e-4f);
    EXPECT_NEAR(p.z, 100, 1e-4f);
}

TEST_F(CameraBrainTest, AHigherPriorityViewWinsAndBlendsInEased) {
    w.Find("SellCam")->SetActive(true);
    w.Step(1, kDt);
    EXPECT_EQ(Live(), Vc("SellCam"));
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(CamPos(), Vec3(5, 80, -35)) << "the switch frame still shows the old view";
    struct Case {
        int frames;  // frames after the previous row
        float x;     // eased position between x = 5 and x = 105
        float fov;
    } cases[] = {
        {4, 5 + 100 * 0.15625f, 60 - 20 * 0.15625f},  // 0.5 s of 2: smoothstep(0.25)
        {4, 55, 50},                                  // half way
        {8, 105, 40},                                 // done
    };
    for (const Case& c : cases) {
        w.Step(c.frames, kDt);
        EXPECT_NEAR(CamPos().x, c.x, 1e-3f);
        EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3f);
    }
    EXPECT_FALSE(brain->isBlending());

    // Hidden again: back to the player view, blending from where the camera stands.
    w.Find("SellCam")->SetActive(false);
    w.Step(9, kDt);
    EXPECT_EQ(Live(), Vc("PlayerCam"));
    EXPECT_NEAR(CamPos().x, 55, 1e-3f);
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheViewActivatedLast) {
    w.Find("SellCam")->SetActive(true);
    w.Find("EndCam")->SetActive(true);
    w.Step(1, kDt);
    EXPECT_EQ(Live(), Vc("EndCam"));
    w.Find("SellCam")->SetActive(false);
    w.Find("SellCam")->SetActive(true);
    w.Step(1, kDt);
    EXPECT_EQ(Live(), Vc("SellCam"));
    Vc("EndCam")->priority = 30;
    w.Step(1, kDt);
    EXPECT_EQ(Live(), Vc("EndCam"));
}

TEST_F(CameraBrainTest, AnInterruptedBlendStartsFromTheMidBlendPose) {
    w.Find("SellCam")->SetActive(true);
    w.Step(9, kDt);  // half way: x = 55
    w.Find("SellCam")->SetActive(false);
    w.Find("EndCam")->SetActive(true);
    w.Step(1, kDt);
    EXPECT_EQ(Live(), Vc("EndCam"));
    EXPECT_NEAR(CamPos().x, 55, 1e-3f);
    w.Step(8, kDt);
    EXPECT_NEAR(CamPos().x, 27.5f, 1e-3f);
}

TEST_F(CameraBrainTest, BlendTimesAndStylesAreAuthored) {
    struct Case {
        engine::BlendStyle style;
        float vcBlend;  // the incoming view's own time; < 0 uses the brain's
        float xAfterHalfASecond;
    } cases[] = {
        {engine::BlendStyle::Linear, -1, 30},  // 0.5 s of 2 s
        {engine::BlendStyle::Linear, 1, 55},   // 0.5 s of 1 s
        {engine::BlendStyle::Cut, -1, 105},
        {engine::BlendStyle::EaseInOut, 0, 105},
    };
    for (const Case& c : cases) {
        w.Find("SellCam")->SetActive(false);
        brain->blendStyle = engine::BlendStyle::Cut;
        w.Step(1, kDt);
        ASSERT_EQ(CamPos(), Vec3(5, 80, -35));
        brain->blendStyle = c.style;
        Vc("SellCam")->blendTime = c.vcBlend;
        w.Find("SellCam")->SetActive(true);
        w.Step(5, kDt);  // the switch frame, then 0.5 s
        EXPECT_NEAR(CamPos().x, c.xAfterHalfASecond, 1e-3f) << static_cast<int>(c.style);
    }
}

TEST_F(CameraBrainTest, AKeptLookAtTurnFollowsTheTargetAndTheCamera) {
    // A view aimed at a target keeps its last turn while nothing moves; after each move it
    // must be the turn worked out afresh, bit for bit.
    VirtualCamera* vc = Vc("PlayerCam");
    vc->lookAt = w.Find("Boat");
    engine::Transform& boat = w.Find("Boat")->transform();
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            boat.SetPosition({6, 0, 5});
        },
        [&] {
            vc->aimOffset = {0, 0, 3};
        },
        [&] {
            vc->followOffset = {1, 70, -30};
        },
        [&] { boat.SetPosition(boat.position() + Vec3(1e-4f, 0, 0)); },
    };
    int step = 0;
    for (const auto& change : changes) {
        change();
        w.Step(1, kDt);
        const engine::CameraPose p = vc->pose();
        const Vec3 dir = boat.position() + vc->aimOffset - vc->transform().position();
        const engine::Quat want = engine::LookRotation(dir);
        EXPECT_EQ(std::memcmp(&p.rotation, &want, sizeof want), 0) << "change " << step;
        const engine::Quat shown = cam->transform().rotation();
        EXPECT_NEAR(std::abs(glm::dot(shown, want)), 1, 1e-6f) << "change " << step;
        ++step;
    }
}

TEST_F(CameraBrainTest, WithoutALiveViewTheCameraStaysPut) {
    w.Find("PlayerCam")->SetActive(false);
    cam->transform().SetPosition({1, 2, 3});
    w.Step(3, kDt);
    EXPECT_EQ(Live(), nullptr);
    EXPECT_EQ(CamPos(), Vec3(1, 2, 3));
    // A view without its own field of view leaves the camera's.
    Vc("PlayerCam")->fieldOfView = 0;
    cam->fieldOfView = 66;
    w.Find("PlayerCam")->SetActive(true);
    w.Step(1, kDt);
    EXPECT_EQ(cam->fieldOfView, 66);
}

// Without the camera system (a world set up by hand) the brain still places the camera.
TEST(CameraBrainSetupTest, WithoutTheSystemTheBrainPlacesTheCameraItselfAndSaysSo) {
    testing_support::TestWorld w(CS_ASSETS_DIR, 1, false);
    ASSERT_TRUE(w.Load(kRig));
    EXPECT_TRUE(w.LogContains("no CameraSystem"));
    w.Step(1);
    EXPECT_EQ(w.Find("Main Camera")->transform().position(), Vec3(5, 80, -35));
    engine::CameraView::ClearMain();
}

}  // namespace
