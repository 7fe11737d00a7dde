// The main camera: which camera it is, projection to the screen and back, and that meshes
// keep their front faces facing the viewer through the camera's (mirroring) view.
#include "engine/render/camera.h"

#include "engine/core/object.h"
#include "engine/render/mesh_library.h"
#include "engine/ui/camera_view.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using engine::Camera;
using engine::Vec3;

class CameraTest : public ::testing::Test {
protected:
    // A camera at the origin looking along +z on the default 450 x 800 screen.
    void SetUp() override {
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Cam", "tag": "MainCamera",
            "components": [{"type": "Camera", "fieldOfView": 60}]}]})"));
        cam = Camera::main();
        ASSERT_NE(cam, nullptr);
    }
    testing_support::TestWorld w;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldToScreenPointPlacesPointsLikeTheGameExpects) {
    const float edge = 10 * std::tan(glm::radians(30.0f));  // top of a 60 degree view at 10 m
    struct Case {
        const char* what;
        Vec3 world, screen;
    } cases[] = {
        {"ahead", {0, 0, 10}, {225, 400, 10}},
        {"top edge", {0, edge, 10}, {225, 800, 10}},
        {"right edge", {edge * 450 / 800, 0, 10}, {450, 400, 10}},
        {"on the camera plane", {3, 0, 0}, {225, 400, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.what;
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";
    const Vec3 vp = cam->WorldToViewportPoint({0, edge, 10});
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, FollowsItsTransformAndTheScreenSize) {
    // Turned to look along +x from (0, 0, -5): world +z is now to the camera's left.
    cam->transform().SetPosition({0, 0, -5});
    cam->transform().SetEulerAngles({0, 90, 0});
    const Vec3 s = cam->WorldToScreenPoint({10, 0, -3});
    EXPECT_NEAR(s.z, 10, 1e-4f);
    EXPECT_LT(s.x, 225);

    w.world().input().screenSize = {800, 400};
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    w.world().input().screenSize = {0, std::nanf("")};
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f) << "a degenerate screen counts as 1 x 1 pixels";
}

TEST_F(CameraTest, ScreenToWorldPointUndoesWorldToScreenPoint) {
    cam->transform().SetPosition({2, 30, -20});
    cam->transform().SetEulerAngles({50, 20, 0});
    const Vec3 world{7, 1, 12};
    const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
    EXPECT_NEAR(glm::length(back - world), 0, 1e-3f);
}

TEST_F(CameraTest, BadLensValuesStillGiveAFiniteProjection) {
    cam->fieldOfView = std::nanf("");
    cam->nearClipPlane = -1;
    cam->farClipPlane = -5;
    const engine::Mat4 p = cam->projectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

TEST_F(CameraTest, TheKeptViewFollowsEveryChangeOfPoseLensAndScreen) {
    // view() keeps its matrices while the camera stands still; after each change it must
    // equal a fresh projection times view, bit for bit.
    engine::Object* rig = engine::CreateObject("Rig");
    cam->transform().SetParent(&rig->transform());
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            cam->transform().SetPosition({1, 2, 3});
        },
        [&] {
            cam->transform().SetEulerAngles({10, 20, 0});
        },
        [&] {
            rig->transform().SetPosition({0, 5, 0});
        },
        [&] {
            rig->transform().SetEulerAngles({0, 45, 0});
        },
        [&] { cam->fieldOfView = 40; },
        [&] { cam->nearClipPlane = 1; },
        [&] { cam->farClipPlane = 50; },
        [&] {
            w.world().input().screenSize = {800, 400};
        },
        [&] { cam->transform().SetPosition(cam->transform().position() + Vec3(0, 0, 1e-3f)); },
    };
    int step = 0;
    for (const auto& change : changes) {
        change();
        const engine::Mat4 want = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (int twice = 0; twice < 2; ++twice) {
            const engine::Mat4 got = cam->view().viewProjection;
            EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << "change " << step;
        }
        ++step;
    }
}

TEST(CameraMainTest, PrefersTheTaggedCameraAndSkipsHiddenOnes) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Other", "components": [{"type": "Camera"}]},
        {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"));
    EXPECT_EQ(&Camera::main()->gameObject(), w.Find("Main"));
    w.Find("Main")->SetActive(false);
    EXPECT_EQ(&Camera::main()->gameObject(), w.Find("Other"));
    w.Get<Camera>("Other")->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The GL renderer draws counter-clockwise triangles (on screen, y up) and culls the rest. A
// face of a library mesh that points at the camera must come out counter-clockwise.
TEST_F(CameraTest, MeshFacesTowardTheCameraAreCounterClockwiseOnScreen) {
    engine::MeshDesc desc;
    desc.kind = engine::MeshKind::Box;
    const engine::MeshData* box = engine::MeshLibrary::Get(desc);
    ASSERT_NE(box, nullptr);
    const Vec3 at{1, 0.5f, 8};  // off-centre, so a mirror of the view in x would show
    int facing = 0;
    for (size_t i = 0; i + 2 < box->indices.size(); i += 3) {
        Vec3 p[3];
        Vec3 s[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = box->positions[box->indices[i + static_cast<size_t>(k)]] + at;
            s[k] = cam->WorldToScreenPoint(p[k]);
        }
        if (glm::dot(box->normals[box->indices[i]], p[0]) >= 0) continue;  // faces away
        const float area =
            (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        EXPECT_GT(area, 0) << "triangle " << i / 3;
        ++facing;
    }
    EXPECT_GT(facing, 0);
}

}  // namespace
