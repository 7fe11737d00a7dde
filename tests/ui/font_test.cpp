/*
 * Checks the Font class directly, with no widgets or scene: metrics, measuring, layout, best fit
 * and failed loads. The fixture's tests share one font, loaded once for the suite and read through
 * a const reference, so they do not depend on their order. Most expectations relate the font's
 * answers to each other, for instance MeasureText to Advance plus Kerning, instead of naming pixel
 * values. Positions have y pointing up, so later lines have smaller y. The last test builds its
 * own fonts and changes the log and default path settings, which it puts back at its end.
 */
#include "engine/ui/font.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

class FontTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because loading bakes an atlas and the tests
    // just read from it.
    static void SetUpTestSuite() {
        font_ = new Font();
        std::string error;
        ASSERT_TRUE(font_->Load(DefaultFontPath(), Font::kDefaultBakeSize, &error)) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static const Font& F() { return *font_; }
    static Font* font_;
};

Font* FontTest::font_ = nullptr;

// The box starts inside out, so the first quad replaces both corners. With no quads it stays
// inside out, so callers need at least one quad for a usable result.
TextRect Bbox(const std::vector<GlyphQuad>& quads) {
    TextRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const GlyphQuad& q : quads) {
        r.min = glm::min(r.min, q.min);
        r.max = glm::max(r.max, q.max);
    }
    return r;
}

TEST_F(FontTest, MetricsScaleWithSizeAndAtlasHoldsGlyphs) {
    FontMetrics m48 = F().Metrics(48), m96 = F().Metrics(96);
    EXPECT_GT(m48.ascent, 0);
    EXPECT_LT(m48.descent, 0);
    // Descent is negative, so subtracting it adds its size: an ascent of 40, a descent of -10 and
    // a gap of 2 would give a line height of 52.
    EXPECT_NEAR(m48.lineHeight, m48.ascent - m48.descent + m48.lineGap, 1e-4f);
    // Metrics and advances grow linearly with the size, whatever size the atlas was baked at.
    EXPECT_NEAR(m96.ascent, 2 * m48.ascent, 1e-3f);
    EXPECT_NEAR(F().Advance('W', 96), 2 * F().Advance('W', 48), 1e-3f);
    EXPECT_GT(F().Advance('W', 48), F().Advance('i', 48));
    // Sizes out of range clamp instead of producing inf or negative metrics.
    EXPECT_EQ(F().Metrics(-5).ascent, F().Metrics(1).ascent);
    // Together with the check above this fixes the accepted range at 1 to 1000.
    EXPECT_EQ(F().Metrics(1e9f).ascent, F().Metrics(1000).ascent);

    const FontAtlas& atlas = F().Atlas();
    ASSERT_GT(atlas.width, 0);
    EXPECT_EQ(atlas.alpha.size(), static_cast<std::size_t>(atlas.width * atlas.height));
    // More than 1000 texels over half coverage show that glyphs were really baked and the atlas is
    // not blank.
    EXPECT_GT(std::count_if(atlas.alpha.begin(), atlas.alpha.end(), [](auto a) { return a > 128; }),
              1000);
}

TEST_F(FontTest, MeasureAddsAdvancesKerningAndLines) {
    float size = 40;
    // Kerning is added once, between the two letters, and may be negative.
    float expected = F().Advance('A', size) + F().Kerning('A', 'V', size) + F().Advance('V', size);
    glm::vec2 av = F().MeasureText("AV", size);
    EXPECT_NEAR(av.x, expected, 1e-3f);
    FontMetrics m = F().Metrics(size);
    // A single line is as tall as ascent minus descent; the line gap counts only from one line to
    // the next.
    EXPECT_NEAR(av.y, m.ascent - m.descent, 1e-3f);
    // Trailing spaces do not widen a line; a newline adds one line height.
    EXPECT_NEAR(F().MeasureText("AV   ", size).x, av.x, 1e-3f);
    glm::vec2 two = F().MeasureText("AV\nA", size);
    // The width of a block is that of its widest line, here the first.
    EXPECT_NEAR(two.x, av.x, 1e-3f);
    EXPECT_NEAR(two.y, av.y + m.lineHeight, 1e-3f);
    // Two newlines make three lines, and empty lines take up height like the others.
    EXPECT_NEAR(F().MeasureText("\n\n", size).y, av.y + 2 * m.lineHeight, 1e-3f);
}

TEST_F(FontTest, AlignmentPlacesTheBlockInTheRect) {
    const TextRect rect{{100, 50}, {500, 250}};
    auto box = [&](TextAlign a) { return Bbox(F().LayoutText("Hi", 32, rect, a, false)); };
    TextRect ul = box(TextAlign::UpperLeft), uc = box(TextAlign::UpperCenter),
             ur = box(TextAlign::UpperRight), ml = box(TextAlign::MiddleLeft),
             ll = box(TextAlign::LowerLeft);
    // Left starts at the rect's edge (plus the glyph's small bearing), right ends at it.
    EXPECT_NEAR(ul.min.x, rect.min.x, 4);
    EXPECT_NEAR(ur.max.x, rect.max.x, 4);
    // The line is equally wide in the three cases. Its left edge moves by nothing, by half the
    // free width or by all of it, so centred lies exactly midway.
    EXPECT_NEAR(uc.min.x, (ul.min.x + ur.min.x) / 2, 1e-3f);
    // Horizontal alignment must leave the vertical position alone.
    EXPECT_EQ(ul.max.y, uc.max.y);
    // Upper hangs from the top, lower stands on the bottom, middle sits half-way.
    EXPECT_LT(ul.max.y, rect.max.y);
    // The top of the letters lies less than one font size, 32, below the top of the rect.
    EXPECT_GT(ul.max.y, rect.max.y - 32);
    EXPECT_GT(ll.min.y, rect.min.y);
    EXPECT_LT(ll.min.y, rect.min.y + 16);
    EXPECT_NEAR(ml.min.y, (ul.min.y + ll.min.y) / 2, 1e-3f);
    // The remaining alignments are just held to staying inside the rect, which has ample room for
    // the text.
    for (TextAlign a : {TextAlign::MiddleCenter, TextAlign::MiddleRight, TextAlign::LowerCenter,
                        TextAlign::LowerRight}) {
        TextRect b = box(a);
        EXPECT_GE(b.min.x, rect.min.x);
        EXPECT_LE(b.max.x, rect.max.x);
        EXPECT_GE(b.min.y, rect.min.y);
        EXPECT_LE(b.max.y, rect.max.y);
    }
}

TEST_F(FontTest, LayoutBreaksAtNewlinesAndWraps) {
    const float size = 30;
    FontMetrics m = F().Metrics(size);
    auto quads = F().LayoutText("AB\nC", size, {{0, 0}, {1000, 500}}, TextAlign::UpperLeft, false);
    // The newline breaks the line but yields no quad, so three letters give three quads and index
    // 2 is 'C'.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].character, 'C');
    EXPECT_EQ(quads[2].line, 1);
    // Same left edge for 'A' and 'C' up to bearings; baselines one line height apart.
    EXPECT_NEAR(quads[2].min.x, quads[0].min.x, 3);
    // The first baseline hangs one ascent below the top at y = 500, and the next one a line height
    // lower.
    float baselineA = 500 - m.ascent, baselineC = baselineA - m.lineHeight;
    EXPECT_LT(quads[0].min.y, baselineA + 1);
    EXPECT_LT(quads[2].min.y, baselineC + 1);
    EXPECT_GT(quads[2].max.y, baselineC);

    const TextRect narrow{{0, 0}, {120, 1000}};
    struct Case {
        const char* text;
        int minLines;
    };
    // The first text can break at its spaces. The second has none, so it has to be broken inside
    // the word.
    for (Case c : {Case{"one two three four", 2}, Case{"abcdefghijklmnopqrstuvwxyz", 3}}) {
        SCOPED_TRACE(c.text);
        auto wrapped = F().LayoutText(c.text, size, narrow, TextAlign::UpperLeft, true);
        ASSERT_FALSE(wrapped.empty());
        // Line numbers start at 0, so the last quad's line plus one is the number of lines.
        EXPECT_GE(wrapped.back().line + 1, c.minLines);
        for (const GlyphQuad& q : wrapped) EXPECT_LE(q.max.x, narrow.max.x + 1) << q.character;
        // Given the same maximum width, measuring must wrap as well and stay within it.
        glm::vec2 size2 = F().MeasureText(c.text, size, narrow.Width());
        EXPECT_LE(size2.x, narrow.Width());
        auto unwrapped = F().LayoutText(c.text, size, narrow, TextAlign::UpperLeft, false);
        EXPECT_EQ(unwrapped.back().line, 0);
        // Without wrapping the text runs over the right edge, which proves that the rect was
        // narrow enough to test anything.
        EXPECT_GT(Bbox(unwrapped).max.x, narrow.max.x);
    }
}

TEST_F(FontTest, NonAsciiAndControlCharactersAreSafe) {
    auto quads = F().LayoutText("a\xC3\xA9\tb\x01\xFF", 20, {{0, 0}, {300, 100}},
                                TextAlign::UpperLeft, true);
    std::string shown;
    for (const GlyphQuad& q : quads) shown.push_back(q.character);
    // The bytes between 'a' and 'b', a two-byte character and a tab, leave a single question mark,
    // and so do the two bytes after 'b'.
    EXPECT_EQ(shown, "a?b?");
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.uvMin.x, 0);
        EXPECT_LE(q.uvMax.x, 1);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
}

TEST_F(FontTest, BestFitGrowsWithTheRectAndFits) {
    const std::string text = "Level 12 complete";
    int first = 0, previous = 0;
    // Each rect doubles the width and the height of the one before, so the chosen size may stay
    // the same but never shrink.
    for (float w : {60.0f, 120.0f, 240.0f, 480.0f, 960.0f}) {
        TextRect rect{{0, 0}, {w, w / 4}};
        int size = F().BestFit(text, rect, 8, 120);
        SCOPED_TRACE(w);
        EXPECT_GE(size, previous);
        if (first == 0) first = size;
        previous = size;
        // A result of 8 may just be the lower limit with nothing fitting, so the fit is checked
        // only above it.
        if (size > 8) {
            glm::vec2 m = F().MeasureText(text, static_cast<float>(size), w);
            EXPECT_LE(m.x, w + 0.01f);
            EXPECT_LE(m.y, w / 4 + 0.01f);
        }
        // One size larger must break the width or the height, which makes the result the largest
        // fit and not merely one that fits. At 120 the limit itself stops the growth.
        if (size < 120) {
            glm::vec2 m = F().MeasureText(text, static_cast<float>(size + 1), w);
            EXPECT_TRUE(m.x > w || m.y > w / 4);
        }
    }
    EXPECT_GT(previous, first);
    // When not even the minimum fits, the minimum is returned and the text overflows.
    EXPECT_EQ(F().BestFit(text, {{0, 0}, {1, 1}}, 10, 40), 10);
    EXPECT_EQ(F().BestFit(text, {{0, 0}, {1, 1}}, 40, 10), 40);  // max below min: min wins
    // The limits passed in are themselves held to the range the metrics accept, so a huge maximum
    // ends at 1000.
    EXPECT_EQ(F().BestFit(text, {{0, 0}, {5000, 5000}}, -3, 1 << 30), 1000);
    // Without wrapping the text must fit on one line.
    TextRect tall{{0, 0}, {200, 2000}};
    // The rect is narrow but very tall, so wrapping trades the spare height for larger letters.
    EXPECT_GT(F().BestFit(text, tall, 8, 300, true), F().BestFit(text, tall, 8, 300, false));
}

TEST(Font, LoadErrorsNameTheFile) {
    // The failures below are intended, so their messages are kept off stderr until the end of the
    // test.
    Log::SetStderr(false);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> real;
    {
        std::ifstream f(DefaultFontPath(), std::ios::binary);
        real.assign(std::istreambuf_iterator<char>(f), {});
    }
    ASSERT_GT(real.size(), 1000u);
    // The start of the file is intact, so it still looks like a font, but its tables lie beyond
    // these 300 bytes.
    std::vector<std::uint8_t> truncated(real.begin(), real.begin() + 300);
    std::vector<std::uint8_t> tooManyTables = real;
    // Bytes 4 and 5 of a TrueType file hold the table count, high byte first, so this raises it to
    // at least 0xFF00 = 65280.
    tooManyTables[4] = 0xFF;
    const Case cases[] = {
        {"empty.ttf", {}, "too short"},
        {"text.ttf", std::vector<std::uint8_t>(64, 'x'), "not a TrueType"},
        {"truncated.ttf", truncated, "past the file end"},
        {"tables.ttf", tooManyTables, "numTables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Font font;
        std::string error;
        EXPECT_FALSE(font.LoadFromMemory(c.bytes, c.name, 48, &error));
        EXPECT_FALSE(font.IsLoaded());
        // The message has to name both the file and the cause, so a failed load can be traced from
        // the text alone.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A font that failed to load can still be called: layout gives no quads, and best fit
        // returns the minimum, 12.
        EXPECT_TRUE(font.LayoutText("x", 20, {{0, 0}, {9, 9}}, TextAlign::UpperLeft, true).empty());
        EXPECT_EQ(font.BestFit("x", {{0, 0}, {9, 9}}, 12, 20), 12);
    }
    Font missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/no/such/dir/font.ttf", 48, &error));
    EXPECT_NE(error.find("/no/such/dir/font.ttf"), std::string::npos);
    EXPECT_NE(error.find("not found"), std::string::npos);

    // Keeps a copy of the path, to be put back after the default has been changed.
    std::string saved = DefaultFontPath();
    SetDefaultFontPath(kDejaVuSansPath);
    EXPECT_EQ(DefaultFontPath(), kDejaVuSansPath);
    Font regular;
    EXPECT_TRUE(regular.Load(DefaultFontPath()));
    SetDefaultFontPath(saved);
    Log::SetStderr(true);
}

}  // namespace
}  // namespace engine
