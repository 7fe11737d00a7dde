// Canvas scaling by aspect, safe-area anchors, image fade-ins and level captions.
#include "engine/core/object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"
#include "game/ui/canvas_modifier.h"
#include "game/ui/get_current_level.h"
#include "game/ui/image_fade_in.h"
#include "game/ui/panel_safe_area.h"

#include "ui/ui_test_util.h"
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using game::SA;
using Kind = game::GetCurrentLevel::TextType;

TEST(CanvasModifierTest, MatchesWidthBelowSixTenthsAndHeightFromThere) {
    const struct {
        // `aspect` is width over height: 1080 x 1920 gives 0.5625 and matches width (0), 1536 x
        // 2048 gives 0.75 and matches height (1). Exactly 0.6 already belongs to height.
        float aspect, match;
    } cases[] = {{1080.0f / 1920, 0}, {1536.0f / 2048, 1}, {0.6f, 1}, {9.0f / 19.5f, 0},
                 {0.5f, 0}, {1280.0f / 720, 1}};
    for (const auto& c : cases) EXPECT_EQ(game::CanvasModifier::MatchFor(c.aspect), c.match) << c.aspect;
}

class ScreenTest : public ui_test::UiTest {
protected:
    // The record is static and LevelCaptions writes a level into it, so each test starts from an
    // empty one.
    void SetUp() override {
        UiTest::SetUp();
        SA::Hide::State().record = {};
    }
};

TEST_F(ScreenTest, TheCanvasScalesFromTheMainCamerasAspect) {
    // Set before the load so that the camera's aspect is 0.75 from the first frame, which selects
    // a match of 1.
    engine::Screen::SetResolution(1536, 2048);
    LoadOrFail(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"},
         {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}, {"type": "CanvasModifier"}]}]})");
    tw.Step();
    const auto* s = tw.Get<engine::CanvasScaler>("Canvas");
    EXPECT_EQ(s->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(s->referenceResolution, engine::Vec2(720, 1280)) << "the modifier's size, whatever is authored";
    EXPECT_EQ(s->matchWidthOrHeight, 1);
}

// The shipped level canvas is laid out in the modifier's 720 x 1280 units.
TEST_F(ScreenTest, AScalerKeepsItsFactorOnlyWhileEveryInputIsTheSame) {
    // The factor is kept with the bits of its inputs: after each change it must be what a
    // scaler that never answered before gives.
    LoadOrFail(R"({"objects": [{"name": "Kept"}, {"name": "Fresh"}]})");
    using Scaler = engine::CanvasScaler;
    auto* kept = tw.Find("Kept")->AddComponent<Scaler>();
    kept->uiScaleMode = Scaler::ScaleMode::ScaleWithScreenSize;
    // Passed to ComputeScaleFactor by hand, so this test does not depend on the global screen
    // size.
    engine::Vec2 screen{720, 1280};
    // The changes add up, and their order matters. The match value is altered before the match
    // mode moves on to Expand, and scaleFactor only after the switch to ConstantPixelSize, so that
    // each change comes while its input counts. "nothing" repeats the same inputs to get the kept
    // answer.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"first", [] {}},
        {"nothing", [] {}},
        {"screen width", [&] { screen.x = 1080; }},
        {"screen height", [&] { screen.y = 1920; }},
        {"reference width", [&] { kept->referenceResolution.x = 450; }},
        {"reference height", [&] { kept->referenceResolution.y = 975; }},
        {"match", [&] { kept->matchWidthOrHeight = 0.5f; }},
        {"match mode", [&] { kept->screenMatchMode = Scaler::ScreenMatchMode::Expand; }},
        {"shrink", [&] { kept->screenMatchMode = Scaler::ScreenMatchMode::Shrink; }},
        {"constant", [&] { kept->uiScaleMode = Scaler::ScaleMode::ConstantPixelSize; }},
        {"its factor", [&] { kept->scaleFactor = 2.5f; }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Asked once per change, so the answer it holds at this point comes from the previous set
        // of inputs.
        const float got = kept->ComputeScaleFactor(screen);
        // A new scaler each round has no earlier answer to fall back on. Every input of the factor
        // must be copied here; one left out would make the two differ for the wrong reason.
        auto* fresh = tw.Find("Fresh")->AddComponent<Scaler>();
        fresh->uiScaleMode = kept->uiScaleMode;
        fresh->referenceResolution = kept->referenceResolution;
        fresh->screenMatchMode = kept->screenMatchMode;
        fresh->matchWidthOrHeight = kept->matchWidthOrHeight;
        fresh->scaleFactor = kept->scaleFactor;
        // Compared exactly: the same inputs through the same arithmetic must give the same bits.
        EXPECT_EQ(got, fresh->ComputeScaleFactor(screen)) << what;
        engine::Destroy(fresh);
    }
}

TEST_F(ScreenTest, TheShippedLevelCanvasIsAuthoredAtTheModifiersSize) {
    // Reads the asset as plain JSON without building a scene. If the file cannot be opened, the
    // parser throws on the empty input and the test fails.
    std::ifstream in(std::string(CS_ASSETS_DIR) + "/resources/UI/Level Canvas.json");
    const nlohmann::json canvas = nlohmann::json::parse(in);
    // Relies on the scaler being the second component in the file; the type check that follows
    // stops the test if the list is reordered.
    const auto& scaler = canvas["components"][1];
    ASSERT_EQ(scaler["type"], "CanvasScaler");
    EXPECT_EQ(scaler["referenceResolution"], nlohmann::json::array({720, 1280}));
}

TEST_F(ScreenTest, TheSafeAreaPanelCoversExactlyTheSafeArea) {
    engine::Screen::SetResolution(1080, 2220);
    engine::Screen::SetSafeArea({0, 100, 1080, 2000});
    // The size is authored as 30 x 40 on purpose: the panel has to clear it, or it would reach
    // beyond the safe area.
    LoadOrFail(ui_test::CanvasScene(R"({"name": "Top", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [30, 40]}, {"type": "PanelSafeArea"}]})"));
    tw.Step();
    // Authored as "Top" but looked up under the name the panel has after its first frame.
    const auto* rt = tw.Get<engine::RectTransform>("Canvas/pan_safeArea");
    ASSERT_NE(rt, nullptr);
    EXPECT_NEAR(rt->anchorMin.x, 0, 1e-4f);
    // The safe area starts at 100 and is 2000 high on a screen of 2220, so the anchors are 100 /
    // 2220 = 0.045 and 2100 / 2220 = 0.946.
    EXPECT_NEAR(rt->anchorMin.y, 0.045f, 1e-3f);
    EXPECT_NEAR(rt->anchorMax.x, 1, 1e-4f);
    EXPECT_NEAR(rt->anchorMax.y, 0.946f, 1e-3f);
    EXPECT_EQ(rt->sizeDelta, engine::Vec2(0, 0));
    ui_test::ExpectRect(rt->screenRect(), {0, 100, 1080, 2000}, 0.01f);
    // Followed while in the menu, fixed once the game runs.
    engine::Screen::SetSafeArea({0, 0, 1080, 2140});
    tw.Step();
    EXPECT_NEAR(rt->anchorMax.y, 2140.0f / 2220, 1e-4f);
    SA::SetIsGame(true);
    // The whole screen would give an anchor of 1. It stays at 2140 / 2220 = 0.964 because the game
    // is running.
    engine::Screen::SetSafeArea({0, 0, 1080, 2220});
    tw.Step(2);
    EXPECT_NEAR(rt->anchorMax.y, 2140.0f / 2220, 1e-4f);
}

TEST_F(ScreenTest, ImagesFadeInFromClearEveryTimeTheyShow) {
    LoadOrFail(R"({"objects": [{"name": "I", "components": [{"type": "Image", "color": [1, 0.5, 0, 1]},
        {"type": "ImageFadeIn"}]}]})");
    auto* img = tw.Get<engine::Image>("I");
    // The second round starts from a hide and show instead of a load, and must look the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(img->color.a, 0);
        tw.Step(9);  // 0.15 s of the 0.25 s fade
        EXPECT_NEAR(img->color.a, 9.0f / 15, 1e-3f);
        // Nineteen frames make about 0.32 s, past the end of the fade, so the colour must have
        // stopped exactly at the authored one.
        tw.Step(10);
        EXPECT_EQ(img->color, (engine::Color{1, 0.5f, 0, 1}));
        tw.Find("I")->SetActive(false);
        // Hiding wipes the red and green as well as the alpha, so the fade must remember the
        // authored colour itself to reach it again in the next round.
        EXPECT_EQ(img->color, (engine::Color{0, 0, 0, 0}));
        tw.Find("I")->SetActive(true);
    }
}

TEST_F(ScreenTest, LevelCaptions) {
    const struct {
        Kind kind;
        // Counts from zero, so most captions add one and nextLevel adds two; levelCompleted shows
        // the number as it is. At the largest int32_t the sum has to be made in a wider type, or
        // it would overflow instead of giving 2147483648.
        int32_t level;
        const char* want;
    } cases[] = {
        {Kind::level, 0, "LEVEL 1"},
        {Kind::level, 4, "LEVEL 5"},
        {Kind::levelCompleted, 4, "LEVEL 4 COMPLETED!"},
        {Kind::levelFailed, 4, "LEVEL 5 FAILED!"},
        {Kind::currentLevel, 4, "5"},
        {Kind::nextLevel, 4, "6"},
        {Kind::level, std::numeric_limits<int32_t>::max(), "LEVEL 2147483648"},
        {Kind::nextLevel, std::numeric_limits<int32_t>::max(), "2147483649"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::GetCurrentLevel::Caption(c.kind, c.level), c.want);
    // Written once at the label's first frame.
    SA::Hide::State().record.level = 9;
    LoadOrFail(R"({"objects": [{"name": "L", "components": [{"type": "Text", "text": "LEVEL 1"},
        {"type": "GetCurrentLevel", "textType": "level"}]}]})");
    tw.Step();
    EXPECT_EQ(tw.Get<engine::Text>("L")->text, "LEVEL 10");
    // A later change of the record is not followed: the label keeps "LEVEL 10" and does not turn
    // to 11.
    SA::Hide::State().record.level = 10;
    tw.Step();
    EXPECT_EQ(tw.Get<engine::Text>("L")->text, "LEVEL 10");
}

}  // namespace
