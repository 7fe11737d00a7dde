// The off-screen target indicator: arrows on the screen edge, boxes over visible targets.
#include "engine/kits/off_screen_indicator.h"

#include "engine/kits/off_screen_target.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include "ui/ui_test_util.h"

#include <cmath>

namespace {

using engine::OffScreenIndicator;
using engine::Vec2;
using engine::Vec3;

// The edge point is the target's offset from the screen centre, scaled until it meets the bound.
// Half extents of 324 and 576 put the edges at x = 36 and 684, y = 64 and 1216. Angles are in
// degrees, counter-clockwise from the right, with y pointing up.
TEST(OffScreenEdgeTest, PointsSitOnTheBoundTowardsTheTarget) {
    const Vec2 screen(720, 1280);  // bound at 90 %: 324 x 576 around (360, 640)
    struct Case {
        Vec3 projected;
        Vec2 want;
        float angle;
    };
    // In the sixth case the offset from the centre is (40, -1640). Scaling by 576 / 1640 brings y
    // to the lower edge at 64 and x to 360 + 14.05 = 374.05. In the corner case 720 / 324 equals
    // 1280 / 576, so both edges are reached at once.
    const Case cases[] = {
        {{2000, 640, 5}, {684, 640}, 0},
        {{-500, 640, 5}, {36, 640}, 180},
        {{360, 5000, 5}, {360, 1216}, 90},
        {{360, -10, 5}, {360, 64}, -90},
        {{1080, 1920, 5}, {684, 1216}, glm::degrees(std::atan2(1280.0f, 720.0f))},  // corner
        {{400, -1000, 5},
         {360 + 40 * 576.0f / 1640, 64},
         glm::degrees(std::atan2(-1640.0f, 40.0f))},
        {{2000, 640, -5}, {36, 640}, 180},  // behind the camera: mirrored
        {{360, 640, 0}, {360, 64}, -90},    // on the camera plane: straight down
    };
    for (const Case& c : cases) {
        float angle = 0;
        const Vec2 p = OffScreenIndicator::EdgePoint(c.projected, screen, 0.9f, angle);
        const Vec2 d = Vec2(c.projected) - screen * 0.5f;
        // On the bound rectangle, in the direction of the target.
        EXPECT_NEAR(std::max(std::abs(p.x - 360) / 324, std::abs(p.y - 640) / 576), 1, 1e-4);
        // At or behind the camera plane the direction is mirrored or fixed, so it cannot match the
        // raw offset. A zero offset is skipped as well, since normalizing it would divide by zero.
        if (c.projected.z > 0 && glm::length(d) > 0) {
            const Vec2 e = glm::normalize(p - screen * 0.5f), f = glm::normalize(d);
            EXPECT_NEAR(e.x, f.x, 1e-4);
            EXPECT_NEAR(e.y, f.y, 1e-4);
        }
        EXPECT_NEAR(p.x, c.want.x, 1e-3) << c.projected.x << "," << c.projected.y;
        EXPECT_NEAR(p.y, c.want.y, 1e-3) << c.projected.x << "," << c.projected.y;
        EXPECT_NEAR(angle, c.angle, 1e-3);
    }
}

class OffScreenIndicatorTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // At the origin looking down -z.
        const engine::Mat4 view = glm::lookAt(Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0));
        // The aspect ratio matches the 720 x 1280 screen. With a 60 degree vertical field, the
        // view at 10 m reaches about 5.8 up and 3.2 sideways.
        const engine::Mat4 proj =
            glm::perspective(glm::radians(60.0f), 720.0f / 1280, 0.1f, 500.0f);
        engine::CameraView::SetMain({proj * view, {0, 0, 0, 0}});
    }
};

TEST_F(OffScreenIndicatorTest, ArrowsAtTheEdgeBoxesOverVisibleTargets) {
    // Six targets, four indicators. Off is disabled, and NoBox at (1, 1, -10) is in view but
    // declines a box. BehindRight projects to the left half because it is behind the camera;
    // mirroring brings its arrow to the right edge, the side it is really on.
    LoadOrFail(R"({"name": "Level", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Indicator", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "OffScreenIndicator",
          "arrowSize": [40, 30], "arrowSprite": "UI/Arrow"}]}]},
      {"name": "Ahead", "position": [0, 0, -10], "components": [{"type": "OffScreenTarget",
        "targetColor": [1, 0, 0, 1]}]},
      {"name": "Right", "position": [100, 0, -10], "components": [{"type": "OffScreenTarget"}]},
      {"name": "BehindRight", "position": [5, 0, 10], "components": [{"type": "OffScreenTarget"}]},
      {"name": "Above", "position": [0, 100, -10], "components": [{"type": "OffScreenTarget"}]},
      {"name": "Off", "position": [-100, 0, -10], "components": [{"type": "OffScreenTarget",
        "enabled": false}]},
      {"name": "NoBox", "position": [1, 1, -10], "components": [{"type": "OffScreenTarget",
        "needBoxIndicator": false}]}
    ]})");
    tw.Step();
    const auto* indicator = tw.Get<OffScreenIndicator>("Canvas/Indicator");
    const auto& shown = indicator->shown();
    ASSERT_EQ(shown.size(), 4u);
    struct Want {
        const char* target;
        bool arrow;
        Vec2 at;
        float angle;
    };
    // Listed in scene order, which is also the order of shown().
    const Want want[] = {{"Ahead", false, {360, 640}, 0},
                         {"Right", true, {684, 640}, 0},
                         {"BehindRight", true, {684, 640}, 0},
                         {"Above", true, {360, 1216}, 90}};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(want[i].target);
        EXPECT_EQ(shown[i].target->gameObject().name(), want[i].target);
        EXPECT_EQ(shown[i].arrow, want[i].arrow);
        EXPECT_NEAR(shown[i].screenPosition.x, want[i].at.x, 1e-2);
        EXPECT_NEAR(shown[i].screenPosition.y, want[i].at.y, 1e-2);
        EXPECT_NEAR(shown[i].angle, want[i].angle, 1e-3);
        // The image sits there, turned towards the target, and lets input through.
        const auto* rt = shown[i].object->GetComponent<engine::RectTransform>();
        const engine::Rect r = rt->screenRect();
        EXPECT_NEAR(r.center().x, want[i].at.x, 1e-2);
        EXPECT_NEAR(r.center().y, want[i].at.y, 1e-2);
        const Vec2 size = want[i].arrow ? Vec2(40, 30) : Vec2(100, 100);
        const bool turned = std::abs(want[i].angle) == 90;
        // A quarter turn swaps the sides of the screen rectangle: the 40 x 30 arrow above is 30
        // wide. The box is never turned and measures 100 x 100.
        EXPECT_NEAR(r.width, turned ? size.y : size.x, 1e-2);
        EXPECT_EQ(engine::UISystem::Get()->Raycast(want[i].at), nullptr);
    }
    const auto* ahead = shown[0].object->GetComponent<engine::Image>();
    // The colour comes from the target, whereas the arrow sprite below is set on the indicator.
    EXPECT_EQ(ahead->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(shown[1].object->GetComponent<engine::Image>()->sprite, "UI/Arrow");

    // Disabling a target hides its indicator; enabling another shows one.
    engine::Object* aboveImage = shown[3].object.get();
    // One target leaves and another arrives within the same step, so the count stays at 4 and the
    // image freed by Above can serve Off.
    tw.Get<engine::OffScreenTarget>("Above")->SetEnabled(false);
    tw.Get<engine::OffScreenTarget>("Off")->SetEnabled(true);
    tw.Step();
    ASSERT_EQ(indicator->shown().size(), 4u);
    EXPECT_EQ(indicator->shown()[3].target->gameObject().name(), "Off");
    // Off lies far to the left, so its arrow sits at 360 - 324 = 36.
    EXPECT_NEAR(indicator->shown()[3].screenPosition.x, 36, 1e-2);
    EXPECT_EQ(indicator->shown()[3].object.get(), aboveImage);  // the pool is reused
    // Deactivating the whole object must hide its indicator just as disabling the component does.
    tw.Find("Right")->SetActive(false);
    tw.Step();
    EXPECT_EQ(indicator->shown().size(), 3u);
    // Hidden images stay as children for reuse, so only active ones count. Ahead has a box, which
    // leaves the arrows of BehindRight and Off.
    size_t activeArrows = 0;
    for (const auto& child : tw.Find("Canvas/Indicator")->children())
        if (child->activeSelf() && child->name() == "Arrow") ++activeArrows;
    EXPECT_EQ(activeArrows, 2u);

    // Without a camera nothing shows.
    engine::CameraView::ClearMain();
    // The indicators have to go even though the targets are still enabled. SetUp sets the main
    // camera again for each test of this fixture.
    tw.Step();
    EXPECT_TRUE(indicator->shown().empty());
}

}  // namespace
