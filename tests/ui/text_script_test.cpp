// Text styles from the style asset: font, scaled size, shadow and outline, and the errors
// of a style that is missing parts.
#include "game/ui/text_script.h"

#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"
#include "game/framework/text_settings_data.h"
#include "game/ui/nicer_shadow.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using game::SA;
using testing_support::TestWorld;

// The style asset and its font settings are members because the asset holds plain pointers to them
// and the shared state points at the asset, so they have to outlive the label being styled. A test
// may change them before calling Label.
class TextScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        bold.font = "bold";
        bold.fontScaleSize = 1.5f;
        half.font = "regular";
        half.fontScaleSize = 0.5f;
        data.t1.fontSettings = &bold;
        // One flag on and one off, so a single t1 label shows both an enabled and a disabled
        // effect.
        data.t1.shadow = true;
        data.t1.outline = false;
        data.t2.fontSettings = &half;
        // Settings that are present but name no font, which gets t3 past the null check and into
        // the font check.
        data.t3.fontSettings = &empty;
        data.b1.fontSettings = &bold;
        // t4 keeps no font settings.
    }

    /// A label of `size` styled as `type`; returns its text after the first frame.
    engine::Text* Label(TestWorld& w, const std::string& type, int size,
                        const std::string& extra = "") {
        // Set before the scene loads, so the script finds it in its first frame. It is written on
        // each call, so a change to withAsset counts from the next label.
        SA::Hide::State().textSettings = withAsset ? &data : nullptr;
        // Size 99 and the font "authored" match no style, so the value left on the label tells who
        // wrote it last. `extra` is pasted in before TextScript and must end with a comma.
        const std::string scene = R"({"objects": [{"name": "L", "components": [
            {"type": "Text", "text": "HELLO", "fontSize": 99, "font": "authored"}, )" + extra +
                                  R"({"type": "TextScript", "textType": ")" + type +
                                  R"(", "realFontSize": )" + std::to_string(size) + "}]}]}";
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(w.Load(scene));
        w.Step();
        return w.Get<engine::Text>("L");
    }

    bool withAsset = true;
    game::FontSettings bold, half, empty;
    game::TextSettingsData data;
};

TEST_F(TextScriptTest, ScalesTheAuthoredSizeAndAppliesTheFont) {
    const struct {
        const char* type;
        int size, want;
        const char* font;
    } cases[] = {
        {"t1", 25, 37, "bold"},       // 1.5 x 25 = 37.5, cut to 37
        {"t2", 33, 16, "regular"},    // 0.5 x 33
        {"none", 33, 33, "authored"}, // only the authored size
        {"b1", 20, 30, "bold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new world per case keeps the log of one style out of the checks of the next.
        TestWorld w;
        const engine::Text* t = Label(w, c.type, c.size);
        EXPECT_EQ(t->fontSize, c.want);
        EXPECT_EQ(t->font, c.font);
        // The first letter is left out so that the search matches both "textSettings ..." and
        // "TextSettings null".
        EXPECT_FALSE(w.LogContains("extSettings"));
    }
}

TEST_F(TextScriptTest, StylesWithMissingPartsLogAndKeepTheAuthoredFont) {
    const struct {
        const char* type;
        const char* error;
    } cases[] = {
        {"t4", "textSettings t4 FontSettings null"},
        {"t3", "textSettings t3 FontSettings Font null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TestWorld w;
        const engine::Text* t = Label(w, c.type, 40);
        EXPECT_TRUE(w.LogContains(c.error));
        EXPECT_EQ(t->font, "authored");
        EXPECT_EQ(t->fontSize, 40);
    }
    // With no asset at all t1 logs an error and keeps the unscaled 40, while "none" stays silent
    // because it asks for no style.
    withAsset = false;
    TestWorld w;
    EXPECT_EQ(Label(w, "t1", 40)->fontSize, 40);
    EXPECT_TRUE(w.LogContains("TextSettings null"));
    TestWorld quiet;
    Label(quiet, "none", 40);
    EXPECT_FALSE(quiet.LogContains("extSettings"));
}

TEST_F(TextScriptTest, EffectsScaleWithTheLabelAndFollowTheStyleFlags) {
    data.t1.fontSettings = &empty;
    empty.font = "bold";  // scale 1: the label's size is realFontSize
    TestWorld w;
    Label(w, "t1", 72);
    auto* shadow = w.Get<game::NicerShadow>("L");
    auto* outline = w.Get<engine::Outline>("L");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(shadow->enabled());
    EXPECT_EQ(shadow->effectDistance(), engine::Vec2(0, -10));  // twice (0, -5) at size 72
    // Off in the style: still sized and coloured, but disabled.
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(outline->effectDistance, engine::Vec2(4, 4));
}

// The b1 style scales size 36 by 1.5, yet the distance stays at the authored (7, -7) and no
// outline is added.
TEST_F(TextScriptTest, BoldButtonLabelsKeepTheirAuthoredShadow) {
    TestWorld w;
    Label(w, "b1", 36, R"({"type": "NicerShadow", "effectDistance": [7, -7]}, )");
    EXPECT_EQ(w.Get<game::NicerShadow>("L")->effectDistance(), engine::Vec2(7, -7));
    EXPECT_EQ(w.Get<engine::Outline>("L"), nullptr);
}

TEST(NicerShadowTest, ClampsTheDistanceAndDrawsCopiesBeneath) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "L", "components": [{"type": "Text"},
        {"type": "NicerShadow"}]}]})"));
    game::NicerShadow& s = *w.Get<game::NicerShadow>("L");
    s.SetEffectDistance({1000, -1000});
    // The limit of 600 applies to x and y separately and keeps the sign.
    EXPECT_EQ(s.effectDistance(), engine::Vec2(600, -600));
    s.SetEffectDistance({2, -3});
    s.SetEffectColor({1, 0, 0, 0.5f});
    engine::VertexStream v(3);
    for (auto& x : v) x.color.a = 128;
    s.ModifyMesh(v);
    // Three vertices become six: the shifted copies take the front of the stream so that they draw
    // first, and the originals follow from index 3.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].position, engine::Vec2(2, -3));
    EXPECT_EQ(v[0].color.r, 255);
    EXPECT_EQ(v[0].color.a, 128 * 128 / 255);  // 0.5 rounds to 128, times the vertex alpha
    EXPECT_EQ(v[3].position, engine::Vec2(0, 0));
    EXPECT_EQ(v[3].color.a, 128);
}

}  // namespace
