#pragma once
// TrueType fonts on the CPU: metrics, a baked glyph atlas for printable ASCII, and text layout
// into glyph quads. No GL, so layout and best fit work in headless runs and tests.
//
// Coordinates are pixels with y up (origin bottom-left), the same as the renderer's overlay.
// Sizes are font sizes in pixels per em, like a UI label's font size.
// Characters outside ASCII 32..126 show as '?'; tabs count as spaces.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where text sits in its rectangle.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A rectangle in pixels; `min` is the bottom-left corner.
struct TextRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};

/// One drawn character. `uvMin` is the atlas uv at the quad's top-left corner, `uvMax` at its
/// bottom-right (atlas rows run top-down), matching Renderer::SubmitQuad.
struct GlyphQuad {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
    glm::vec2 uvMin{0, 0};
    glm::vec2 uvMax{0, 0};
    char character = ' ';
    int line = 0;  ///< 0 for the first line.
};

/// Vertical metrics at one size, in pixels.
struct FontMetrics {
    float ascent = 0;   ///< Above the baseline, positive.
    float descent = 0;  ///< Below the baseline, negative.
    float lineGap = 0;
    float lineHeight = 0;  ///< ascent - descent + lineGap: baseline to baseline.
};

/// Single-channel glyph atlas, rows from the top, one byte of coverage per pixel.
struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

/// Debian's DejaVu Sans Bold (package fonts-dejavu-core).
inline constexpr const char* kDejaVuSansBoldPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The font file used when none is named. Default kDejaVuSansBoldPath.
const std::string& DefaultFontPath();
/// Replaces the default font file (tests, packaged builds).
void SetDefaultFontPath(std::string path);

class Font {
public:
    /// Base size of the atlas in pixels per em; larger sizes scale the atlas up.
    static constexpr int kDefaultBakeSize = 48;

    /// Loads a TrueType file and bakes the atlas at `bakeSize` (clamped to 8..256). On failure
    /// returns false, logs, and writes a message naming the file to `error` when given.
    bool Load(const std::string& path, int bakeSize = kDefaultBakeSize,
              std::string* error = nullptr);
    /// The same from bytes in memory; `name` appears in error messages.
    bool LoadFromMemory(std::vector<std::uint8_t> bytes, std::string_view name,
                        int bakeSize = kDefaultBakeSize, std::string* error = nullptr);
    bool IsLoaded() const { return loaded_; }

    // Metrics. Sizes are clamped to 1..1000 pixels.

    FontMetrics Metrics(float size) const;
    /// Horizontal advance of a character in pixels.
    float Advance(char c, float size) const;
    /// Extra advance between two neighbours in pixels, usually 0 or negative.
    float Kerning(char left, char right, float size) const;
    const FontAtlas& Atlas() const { return atlas_; }
    int BakeSize() const { return bakeSize_; }

    // Layout.

    /// Lays out `text` in `rect`. `\n` starts a new line; with `wrap` lines also break at
    /// spaces (or inside a word longer than the rect) to stay within the rect's width. Text
    /// that does not fit overflows the rect; it is not clipped.
    std::vector<GlyphQuad> LayoutText(std::string_view text, float size, const TextRect& rect,
                                      TextAlign align, bool wrap) const;
    /// Width of the widest line and height of the block (first ascent to last descent).
    /// `wrapWidth` <= 0 means no wrapping.
    glm::vec2 MeasureText(std::string_view text, float size, float wrapWidth = 0) const;
    /// Largest whole size in minSize..maxSize at which the text fits the rect (wrapped to its
    /// width when `wrap`), or minSize when none fits. Sizes clamp to 1..1000.
    int BestFit(std::string_view text, const TextRect& rect, int minSize, int maxSize,
                bool wrap = true) const;

private:
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;  // ASCII 32..126

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;            // atlas pixels
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // at bake size, y down
    };
    struct Line {
        std::string text;
        float width = 0;
    };

    float Scale(float size) const;
    std::vector<Line> BreakLines(std::string_view text, float size, float wrapWidth) const;
    float LineWidth(std::string_view line, float size) const;

    bool loaded_ = false;
    int bakeSize_ = kDefaultBakeSize;
    float emScale_ = 0;  // font units to pixels at 1 pixel per em
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::vector<int> advances_;  // kCount, font units
    std::vector<int> kerning_;   // kCount * kCount, font units
    std::vector<Glyph> glyphs_;  // kCount
    FontAtlas atlas_;
};

}  // namespace engine
