#pragma once
// How text labels turn a string into glyph boxes: an interface with a built-in stand-in that
// gives every character a fixed advance (half the font size) and a line height of the font
// size, so layout and best fit work, deterministically, with no font file. The TrueType
// font backend replaces it through SetTextShaper.

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// One layout request. Units are canvas units (font size = pixels per em at scale 1).
struct TextLayoutParams {
    std::string_view text;  ///< UTF-8.
    std::string_view font;  ///< Resource name of a font; empty for the default font.
    int fontSize = 14;      ///< 1..1000.
    Vec2 box{0, 0};         ///< Width and height of the rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       ///< Break lines to stay within the box width.
    float lineSpacing = 1;  ///< Factor on the line height.
};

/// One drawn character, relative to the box's lower-left corner, y up. `uvMin` is the atlas
/// uv at the quad's upper-left corner, `uvMax` at its lower-right.
struct TextGlyph {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 uvMin{0, 0};
    Vec2 uvMax{0, 0};
};

class TextShaper {
public:
    virtual ~TextShaper() = default;
    /// Glyph boxes of the text placed in the box by alignment; text that does not fit
    /// overflows the box.
    virtual void Layout(const TextLayoutParams& params, std::vector<TextGlyph>& out) const = 0;
    /// Width of the widest line and height of the block of lines.
    virtual Vec2 Measure(const TextLayoutParams& params) const = 0;
    /// Largest size in minSize..maxSize whose measure fits the box, or minSize when none
    /// does. The default searches with Measure.
    virtual int BestFit(const TextLayoutParams& params, int minSize, int maxSize) const;
};

/// The fixed-advance stand-in, for shapers that have nothing better.
const TextShaper& BuiltInTextShaper();
/// The shaper labels use now: the one set last, or the built-in stand-in.
const TextShaper& ActiveTextShaper();
/// Replaces the shaper (null: back to the stand-in). Call outside frames.
void SetTextShaper(std::unique_ptr<TextShaper> shaper);
/// Rises with every SetTextShaper, so cached layouts know to redo themselves.
uint64_t TextShaperGeneration();

}  // namespace engine
