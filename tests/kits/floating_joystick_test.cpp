// The floating joystick driven through the real pointer path.
#include "engine/kits/floating_joystick.h"

#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

#include "ui/ui_test_util.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// These tests send pointer, key and controller input to a joystick loaded from JSON, step a frame
// so that it takes effect, then read the axes and the drawn rectangles. An axis is the finger's
// distance from where it went down divided by half the background's size, which is 100 canvas
// units here. This behaviour counts calls from the joystick's onPointerDown list, so the tests can
// tell how many presses were announced.
class KitsTestPresses : public engine::Behaviour {
public:
    int presses = 0;
    void Pressed() { ++presses; }
};

}  // namespace

// Registers the type and its method under the names the JSON uses. Without this the scene could
// not create the component or bind the listener.
CS_TYPE(KitsTestPresses) { r.Method("Pressed", &KitsTestPresses::Pressed); }

namespace {

using engine::FloatingJoystick;
using engine::RectTransform;
using engine::Vec2;

// A joystick over the whole screen with a 200-unit background and an 80-unit handle.
const char* kJoystick = R"({"name": "Joystick", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "color": [1, 1, 1, 0]},
    {"type": "FloatingJoystick", "background": "Canvas/Joystick/Background",
     "handle": "Canvas/Joystick/Background/Handle",
     "onPointerDown": [{"target": "Canvas/Presses", "method": "Pressed"}]}],
  "children": [{"name": "Background", "components": [{"type": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200]}, {"type": "Image"}],
    "children": [{"name": "Handle", "components": [{"type": "RectTransform",
      "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]},
  {"name": "Presses", "components": [{"type": "KitsTestPresses"}]})";

class FloatingJoystickTest : public ui_test::UiTest {
protected:
    // The argument is a comma-separated list of the canvas's components. Tests that change the
    // resolution or the safe area do so before calling this.
    void Load(const std::string& canvas = R"({"type": "Canvas"})") {
        LoadOrFail(ui_test::CanvasScene(kJoystick, canvas));
        // One frame has to pass before input is sent, so that the joystick has started and the
        // layout is worked out.
        tw.Step();
        stick = tw.Get<FloatingJoystick>("Canvas/Joystick");
        background = tw.Get<RectTransform>("Canvas/Joystick/Background");
        handle = tw.Get<RectTransform>("Canvas/Joystick/Background/Handle");
    }
    // These point into the loaded scene and are not owned by the fixture.
    FloatingJoystick* stick = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
};

TEST_F(FloatingJoystickTest, PressPlacesDragSteersReleaseResets) {
    Load();
    EXPECT_FALSE(background->gameObject().activeSelf());  // hidden until pressed

    tw.PointerDown(300, 400);
    tw.Step();
    EXPECT_TRUE(background->gameObject().activeSelf());
    // The 200-unit background is centred on the press: 300 - 100 = 200 and 400 - 100 = 300.
    ui_test::ExpectRect(background->screenRect(), {200, 300, 200, 200});
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(tw.Get<KitsTestPresses>("Canvas/Presses")->presses, 1);

    tw.PointerMove(350, 400);
    tw.Step();
    // The finger moved 50 units out of a radius of 100.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    EXPECT_EQ(handle->anchoredPosition, Vec2(50, 0));
    tw.PointerMove(300, 100);  // beyond the rim: clamped to the unit circle
    tw.Step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), -1);
    // The raw offset is -300, or three radii. The clamp leaves -1, which puts the handle exactly
    // on the rim.
    EXPECT_EQ(handle->anchoredPosition, Vec2(0, -100));

    tw.PointerUp(300, 100);
    tw.Step();
    EXPECT_FALSE(background->gameObject().activeSelf());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(handle->anchoredPosition, Vec2(0, 0));

    // Every press places it again and tells the listeners.
    tw.PointerDown(500, 900);
    tw.Step();
    ui_test::ExpectRect(background->screenRect(), {400, 800, 200, 200});
    EXPECT_EQ(tw.Get<KitsTestPresses>("Canvas/Presses")->presses, 2);
}

TEST_F(FloatingJoystickTest, SnappingDeadZoneAndAxisOptions) {
    Load();
    using Axis = FloatingJoystick::AxisOptions;
    struct Case {
        Vec2 to;  // from a press at (300, 400)
        // Snapping turns an axis into -1, 0 or 1 by the direction of the push. An offset of (90,
        // 10) gives (1, 0), while the diagonal (60, 60) gives (1, 1), which is not shortened to
        // unit length.
        bool snapX, snapY;
        // A push shorter than this reads as zero. A longer one isn't rescaled: with 0.2, an offset
        // of 10 gives 0 but 30 still gives 0.3.
        float deadZone;
        Axis axes;
        float h, v;
    };
    const Case cases[] = {
        {{360, 460}, false, false, 0, Axis::Both, 0.6f, 0.6f},
        {{360, 460}, true, true, 0, Axis::Both, 1, 1},
        {{390, 410}, true, true, 0, Axis::Both, 1, 0},   // near the horizontal
        {{310, 310}, true, true, 0, Axis::Both, 0, -1},  // near the vertical
        {{310, 400}, false, false, 0.2f, Axis::Both, 0, 0},
        {{330, 400}, false, false, 0.2f, Axis::Both, 0.3f, 0},
        {{340, 460}, false, false, 0, Axis::Horizontal, 0.4f, 0},
        {{340, 460}, false, true, 0, Axis::Vertical, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        // All rows share one joystick, so each sets every option again and ends with a release;
        // nothing carries over from the row before.
        stick->snapX = c.snapX;
        stick->snapY = c.snapY;
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        tw.PointerDown(300, 400);
        tw.Step();
        tw.PointerMove(c.to.x, c.to.y);
        tw.Step();
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-5);
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-5);
        tw.PointerUp(c.to.x, c.to.y);
        tw.Step();
    }
}

TEST_F(FloatingJoystickTest, AxesAreInCanvasUnitsOnAScaledCanvas) {
    // Twice the reference resolution, so one canvas unit covers two pixels.
    engine::Screen::SetResolution(1440, 2560);
    Load(R"({"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
           "referenceResolution": [720, 1280]})");
    tw.PointerDown(600, 800);
    tw.Step();
    // The 200-unit ring is 400 pixels wide, and its corner lies 200 pixels from the press on each
    // axis.
    ui_test::ExpectRect(background->screenRect(), {400, 600, 400, 400});
    tw.PointerMove(700, 800);
    tw.Step();
    // The finger moved 100 pixels, which is 50 units. Dividing pixels by the radius in units would
    // give a full push instead.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_EQ(handle->anchoredPosition, Vec2(50, 0));
}

// A press near a corner or the notch moves the ring in until all of it shows inside the safe
// area; the axes still read from where the finger went down.
TEST_F(FloatingJoystickTest, TheRingStaysWholeInsideTheSafeAreaAtACornerAndSteersFromTheTouch) {
    const engine::Rect safe{0, 0, 720, 1180};  // a 100 px notch at the top
    engine::Screen::SetSafeArea(safe);
    Load();
    const struct {
        const char* name;
        // The centre must stay 100 from each edge of the safe area, so x is held to 100..620 and y
        // to 100..1080. A touch at (715, 30) therefore draws the ring at (620, 100).
        Vec2 touch, ring;  // ring: where its centre is drawn
    } cases[] = {
        {"lower left", {5, 5}, {100, 100}},
        {"lower right", {715, 30}, {620, 100}},
        {"under the notch", {360, 1250}, {360, 1080}},
        {"upper left, in the notch", {0, 1280}, {100, 1080}},
        {"middle, not moved", {360, 640}, {360, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tw.PointerDown(c.touch.x, c.touch.y);
        tw.Step();
        const engine::Rect r = background->screenRect();
        ui_test::ExpectRect(r, {c.ring.x - 100, c.ring.y - 100, 200, 200});
        // States the rule itself, apart from the exact position: no edge of the ring may leave the
        // safe area.
        EXPECT_TRUE(r.x >= safe.x && r.y >= safe.y && r.x + r.width <= safe.x + safe.width &&
                    r.y + r.height <= safe.y + safe.height);
        EXPECT_EQ(stick->Direction(), Vec2(0, 0));  // no push from the ring's move
        // In the lower left case the finger is now at x = 55, still left of the ring's centre at
        // 100. Reading +0.5 shows that the push is measured from the touch.
        tw.PointerMove(c.touch.x + 50, c.touch.y);
        tw.Step();
        EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
        EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
        EXPECT_EQ(handle->anchoredPosition, Vec2(50, 0));
        tw.PointerUp(c.touch.x + 50, c.touch.y);
        tw.Step();
    }
}

}  // namespace

namespace {

// Keys and a controller stick steer the same axes as a finger, and their first push counts as
// a press; a finger on the joystick wins over both.
TEST_F(FloatingJoystickTest, KeysAndControllerStickDriveTheSameAxes) {
    Load();
    auto* presses = tw.Get<KitsTestPresses>("Canvas/Presses");
    struct Case {
        std::vector<std::string> keys;
        Vec2 pad;
        Vec2 want;
    };
    // A diagonal of (1, 1) is cut back to length one, about 0.707 on each axis, for keys and stick
    // alike.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{"right"}, {0, 0}, {1, 0}},       {{"a"}, {0, 0}, {-1, 0}},
        {{"up", "d"}, {0, 0}, {d, d}},     {{"s"}, {0, 0}, {0, -1}},
        {{"left", "right"}, {0, 0}, {0, 0}},
        {{}, {0.5f, -0.25f}, {0.5f, -0.25f}},
        {{}, {1, 1}, {d, d}},              {{"w"}, {0, 1}, {0, 1}},
    };
    int expectedPresses = 0;
    for (const Case& c : cases) {
        for (const std::string& k : c.keys) tw.KeyDown(k);
        tw.world().input().SetStick(c.pad);
        tw.Step();
        EXPECT_NEAR(stick->Horizontal(), c.want.x, 1e-5f) << testing::PrintToString(c.keys);
        EXPECT_NEAR(stick->Vertical(), c.want.y, 1e-5f) << testing::PrintToString(c.keys);
        // Left and right together cancel out, so that row has no push and must not announce a
        // press. The total runs on across the rows.
        if (c.want != Vec2(0, 0)) ++expectedPresses;
        EXPECT_EQ(presses->presses, expectedPresses);
        for (const std::string& k : c.keys) tw.KeyUp(k);
        // Back to rest before the next row, since only a push that starts from rest counts as a
        // new press.
        tw.world().input().SetStick({0, 0});
        tw.Step();
        EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    }

    // A finger holding the joystick overrides the keys until it lets go.
    tw.KeyDown("left");
    tw.PointerDown(300, 400);
    tw.Step();
    tw.PointerMove(300, 450);
    tw.Step();
    // The held key would give -1 here. Zero means the finger replaces the keys and is not added to
    // them.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    tw.PointerUp(300, 450);
    tw.Step();
    // The key takes over again in the very frame that handles the release, with no new key press
    // needed.
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
}

}  // namespace
