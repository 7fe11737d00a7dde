// Labels laid out with the TrueType font backend.
#include "engine/ui/font_shaper.h"

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include "ui/ui_test_util.h"

#include <memory>

namespace {

// Swaps the text shaper, which is shared by the whole program, for the length of one test. The
// swap is made after the base set-up and undone before the base tear-down.
class FontShaperTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SetTextShaper(std::make_unique<engine::FontShaper>());
    }
    void TearDown() override {
        // Passing null drops the FontShaper, so later tests do not measure their labels with it.
        engine::SetTextShaper(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(FontShaperTest, BestFitAndGlyphsComeFromTheFont) {
    LoadOrFail(ui_test::CanvasScene(R"({"name": "Label", "components": [{"type":
        "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [300, 80], "anchoredPosition": [100, 200]}, {"type": "Text",
        "text": "LEVEL 12", "resizeTextForBestFit": true, "resizeTextMinSize": 10,
        "resizeTextMaxSize": 200}]})"));
    // A cast to a reference throws std::bad_cast when another shaper is active, so the test cannot
    // go on with the wrong one.
    const auto& shaper = dynamic_cast<const engine::FontShaper&>(engine::ActiveTextShaper());
    const engine::Font* font = shaper.FontFor("");
    ASSERT_NE(font, nullptr);
    // The expected size comes straight from the font, with the label's own rect and limits. The
    // widget and the draw item must both arrive at the same number.
    const int want = font->BestFit("LEVEL 12", {{0, 0}, {300, 80}}, 10, 200, true);
    EXPECT_GT(want, 20);
    EXPECT_EQ(tw.Get<engine::Text>("Canvas/Label")->fontSizeUsedForBestFit(), want);

    tw.Step();
    const auto& list = engine::UISystem::Get()->drawList();
    ASSERT_EQ(list.items.size(), 1u);
    const engine::UIDrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, engine::UIDrawKind::Text);
    EXPECT_EQ(item.fontSize, want);
    // Two triangles for each glyph make 7 x 6 = 42 vertices.
    EXPECT_EQ(item.vertexCount, 7u * 6);  // seven glyphs, the space draws nothing
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        const engine::UIVertex& v = list.vertices[item.firstVertex + i];
        // The label covers x 100 to 400 and y 200 to 280; one pixel of slack is allowed on each
        // side.
        EXPECT_GE(v.position.x, 100 - 1);
        EXPECT_LE(v.position.x, 400 + 1);
        EXPECT_GE(v.position.y, 200 - 1);
        EXPECT_LE(v.position.y, 280 + 1);
    }
}

TEST_F(FontShaperTest, UnknownFontNamesFallBackToTheDefault) {
    const auto& shaper = dynamic_cast<const engine::FontShaper&>(engine::ActiveTextShaper());
    // These compare pointers: the fallback hands out the same Font object as the empty name, not
    // another copy of it. A name shaped like a path ends there too.
    EXPECT_EQ(shaper.FontFor("no such font"), shaper.FontFor(""));
    EXPECT_EQ(shaper.FontFor("../escape"), shaper.FontFor(""));
    EXPECT_TRUE(tw.LogContains("font \"no such font\" not found"));
    // A name that can be resolved gives a different font, which shows that the fallback is not the
    // answer to everything.
    EXPECT_NE(shaper.FontFor("regular"), shaper.FontFor(""));
}

}  // namespace
