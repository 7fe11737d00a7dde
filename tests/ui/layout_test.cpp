// Rect layout: anchors, pivot, scale, nesting; the canvas scaler; screen and safe area.
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

#include "ui/ui_test_util.h"

#include <cmath>
#include <iterator>
#include <string>

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using ui_test::CanvasScene;
using ui_test::ExpectRect;

class LayoutTest : public ui_test::UiTest {};

// Writes a RectTransform component as scene text, so that the tests can build children from plain
// numbers.
std::string Rt(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos) {
    auto v = [](Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
    return R"({"type": "RectTransform", "anchorMin": )" + v(aMin) + R"(, "anchorMax": )" + v(aMax) +
           R"(, "pivot": )" + v(pivot) + R"(, "sizeDelta": )" + v(size) +
           R"(, "anchoredPosition": )" + v(pos) + "}";
}

TEST_F(LayoutTest, AnchorsAndPivotPlaceTheRect) {
    struct Case {
        const char* name;
        Vec2 aMin, aMax, pivot, size, pos;
        Rect screen;  // on a 720 x 1280 canvas at scale 1
    };
    // For the first row the size is 720 - 40 = 680 by 1280 - 60 = 1220. The pivot lies at the
    // canvas centre moved by -10, at (350, 630), and half the size back from there gives the
    // corner (10, 20).
    const Case cases[] = {
        // Stretched with offsets 10, 20 at the lower left and 30, 40 at the upper right.
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10}, {10, 20, 680, 1220}},
        {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-5, -5}, {615, 1225, 100, 50}},
        {"centre, pivot lower left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {0, 0},
         {360, 640, 100, 100}},
        {"centre, pivot right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {100, 100},
         {0, 0},
         {260, 590, 100, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {0, 0}, {0, 0, 720, 200}},
    };
    // The rows become siblings W0, W1 and so on under one canvas, so a single load serves them all
    // and the index finds each one again.
    std::string children;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // JSON allows no comma after the last element, so the separator goes before every child
        // but the first.
        if (i) children += ", ";
        children += R"({"name": "W)" + std::to_string(i) + R"(", "components": [)" +
                    Rt(c.aMin, c.aMax, c.pivot, c.size, c.pos) + "]}";
    }
    LoadOrFail(CanvasScene(children));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const RectTransform* rt = tw.Get<RectTransform>("Canvas/W" + std::to_string(i));
        ASSERT_NE(rt, nullptr);
        ExpectRect(rt->screenRect(), c.screen);
        // The own rectangle is relative to the pivot.
        ExpectRect(rt->rect(), {-c.screen.width * c.pivot.x, -c.screen.height * c.pivot.y,
                                c.screen.width, c.screen.height});
    }
}

TEST_F(LayoutTest, ChildrenFollowParentsScaleAndTurn) {
    LoadOrFail(CanvasScene(R"({"name": "Panel", "scale": [0.5, 0.5, 1], "components": [)" +
                           Rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 0}) +
                           R"(], "children": [{"name": "Fill", "components": [)" +
                           Rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}) +
                           R"(]}, {"name": "Arrow", "rotation": [0, 0, 90], "components": [)" +
                           Rt({1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {40, 20}, {0, 0}) + "]}]}"));
    // The panel is scaled by half around its pivot at (460, 640).
    ExpectRect(tw.Get<RectTransform>("Canvas/Panel")->screenRect(), {360, 590, 200, 100});
    // Fill stretches over the panel's own 400 x 200 units, and the panel's scale then halves it,
    // so it covers exactly the same pixels as the panel.
    ExpectRect(tw.Get<RectTransform>("Canvas/Panel/Fill")->screenRect(), {360, 590, 200, 100});
    // Turned a quarter about its pivot on the panel's right edge: 20 x 40 at half scale.
    const RectTransform* arrow = tw.Get<RectTransform>("Canvas/Panel/Arrow");
    // The pivot sits at (560, 640), midway up the panel's right edge. Before the turn the arrow
    // runs 0 to 40 in x and -10 to 10 in y. Turned and halved, it spans -5 to 5 in x and 0 to 20
    // in y around that point.
    ExpectRect(arrow->screenRect(), {555, 640, 10, 20});
    Vec2 local;
    // The point is (5, 10) pixels from the pivot. Dividing by the scale gives (10, 20), and
    // turning back a quarter gives (20, -10).
    ASSERT_TRUE(arrow->ScreenToLocal({565, 650}, local));
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);
}

TEST_F(LayoutTest, OffsetsRoundTrip) {
    LoadOrFail(CanvasScene(R"({"name": "W", "components": [{"type": "RectTransform",
        "anchorMin": [0.1, 0.2], "anchorMax": [0.9, 0.7], "pivot": [0.25, 0.75]}]})"));
    RectTransform* rt = tw.Get<RectTransform>("Canvas/W");
    rt->SetOffsetMin({12, 34});
    rt->SetOffsetMax({-56, -78});
    // The lower-left offsets are read back after both have been set, so setting the upper-right
    // ones must not disturb them.
    EXPECT_NEAR(rt->offsetMin().x, 12, 1e-4);
    EXPECT_NEAR(rt->offsetMin().y, 34, 1e-4);
    EXPECT_NEAR(rt->offsetMax().x, -56, 1e-4);
    EXPECT_NEAR(rt->offsetMax().y, -78, 1e-4);
    // The anchors span 72 to 648 in x and 256 to 896 in y, which is 576 x 640. The offsets move
    // the corner in by 12 and 34 and take 12 + 56 = 68 and 34 + 78 = 112 off the size.
    ExpectRect(rt->screenRect(), {72 + 12, 256 + 34, 576 - 68, 640 - 112});
}

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightInLogSpace) {
    using Mode = engine::CanvasScaler::ScreenMatchMode;
    struct Case {
        Vec2 screen;
        Mode mode;
        float match;
        float want;
    };
    // For 1536 x 2048 the width ratio is 2.1333 and the height ratio 1.6. Halfway in log space is
    // the square root of their product, about 1.8475, while a plain average would give 1.8667.
    // Expand takes the smaller ratio and Shrink the larger. A screen of zero width has no usable
    // ratio and gives 1.
    const Case cases[] = {
        {{1080, 1920}, Mode::MatchWidthOrHeight, 0, 1.5f},
        {{1080, 1920}, Mode::MatchWidthOrHeight, 1, 1.5f},
        {{1536, 2048}, Mode::MatchWidthOrHeight, 0, 1536.0f / 720},
        {{1536, 2048}, Mode::MatchWidthOrHeight, 1, 1.6f},
        {{1536, 2048}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(1536.0f / 720 * 1.6f)},
        {{1536, 2048}, Mode::MatchWidthOrHeight, 7, 1.6f},  // clamped to 1
        {{1536, 2048}, Mode::Expand, 0, 1.6f},
        {{1536, 2048}, Mode::Shrink, 0, 1536.0f / 720},
        {{0, 2048}, Mode::MatchWidthOrHeight, 0, 1},  // degenerate screen
    };
    // No canvas or scene is needed, since ComputeScaleFactor is given the screen size as an
    // argument.
    engine::CanvasScaler s;
    s.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {720, 1280};
    for (const Case& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.want, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    s.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    // In this mode the fixed factor is returned, whatever the screen size.
    EXPECT_EQ(s.ComputeScaleFactor({100, 100}), 2);
}

TEST_F(LayoutTest, ScaledCanvasKeepsReferenceUnits) {
    // Set before the load, so the canvas is laid out for this screen and not for the fixture's 720
    // x 1280.
    engine::Screen::SetResolution(1536, 2048);
    LoadOrFail(CanvasScene(
        R"({"name": "Corner", "components": [)" + Rt({0, 1}, {0, 1}, {0, 1}, {100, 100}, {0, 0}) +
            "]}",
        R"({"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
            "referenceResolution": [720, 1280], "matchWidthOrHeight": 1})"));
    // Matching the height alone gives 2048 / 1280 = 1.6.
    EXPECT_NEAR(tw.Get<engine::Canvas>("Canvas")->scaleFactor(), 1.6f, 1e-5);
    // 100 canvas units are 160 pixels, in the upper-left corner.
    ExpectRect(tw.Get<RectTransform>("Canvas/Corner")->screenRect(), {0, 2048 - 160, 160, 160});
}

TEST_F(LayoutTest, SafeAreaParsesAndClipsToTheScreen) {
    Rect r;
    std::string error;
    ASSERT_TRUE(engine::Screen::ParseSafeArea("0,100,1080,2000", r, error)) << error;
    ExpectRect(r, {0, 100, 1080, 2000});
    // The list covers a wrong number of values, text, a negative size, wrong separators, NaN and a
    // value that is too large.
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,3,-4", "1;2;3;4", "1,2,3,nan", "1,2,3,1e9"}) {
        // Cleared each time, so a message left by the previous string cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(engine::Screen::ParseSafeArea(bad, r, error)) << bad;
        EXPECT_NE(error.find("safe area"), std::string::npos) << bad;
    }
    engine::Screen::SetResolution(1080, 2220);
    // With no safe area set, the whole screen counts as safe.
    ExpectRect(engine::Screen::safeArea(), {0, 0, 1080, 2220});
    engine::Screen::SetSafeArea({0, 100, 1080, 2000});
    ExpectRect(engine::Screen::safeArea(), {0, 100, 1080, 2000});
    // This area spans -50 to 4950 in x and 2000 to 2500 in y. Cut to the 1080 x 2220 screen, it
    // starts at 0 and keeps the full width, but just 2220 - 2000 = 220 of the height.
    engine::Screen::SetSafeArea({-50, 2000, 5000, 500});
    ExpectRect(engine::Screen::safeArea(), {0, 2000, 1080, 220});
}

}  // namespace
