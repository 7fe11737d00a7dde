/*
 * Breaks text into lines of equal-width characters, measures them and places a box for each one
 * that is not a space; it also holds the shaper in use. Measure and Layout both start from Lines,
 * so a measured size agrees with what is placed. BestFit relies only on the virtual Measure, so
 * another shaper can inherit it. Replacing the shaper raises a generation count that labels keep
 * in their layout keys.
 */
#include "engine/ui/text_shaper.h"

#include "engine/ui/utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

/// The stand-in: fixed advance of half the size, line height of the size.
class FixedAdvanceShaper : public TextShaper {
public:
    void Layout(const TextLayoutParams& p, std::vector<TextGlyph>& out) const override;
    Vec2 Measure(const TextLayoutParams& p) const override;

private:
    /// Each line as a count of characters (UTF-8 code points), after wrapping.
    std::vector<std::u32string> Lines(const TextLayoutParams& p) const;
};

// The lower bound keeps the advance at 0.5 or more, so Lines never divides by zero.
float SizeOf(const TextLayoutParams& p) {
    return static_cast<float>(std::clamp(p.fontSize, 1, 1000));
}

// Example: size 10 and width 22 give an advance of 5 and 4 characters a line. "ab cdef" overflows
// at "d", breaks at the space, and yields "ab" and "cdef". The space at a break is dropped.
std::vector<std::u32string> FixedAdvanceShaper::Lines(const TextLayoutParams& p) const {
    const float advance = SizeOf(p) * 0.5f;
    // Clamped before the cast: a huge box must not overflow the count.
    const float fit = std::clamp(std::floor(p.box.x / advance + 1e-4f), 1.0f, 1e6f);
    // The finite test keeps a NaN width out of the cast; lines then stay unwrapped.
    const size_t perLine = p.wrap && std::isfinite(fit) ? static_cast<size_t>(fit) : SIZE_MAX;
    // Starting with one line means empty text still has a line, so lines.size() - 1 in Measure
    // cannot wrap around.
    std::vector<std::u32string> lines(1);
    for (char32_t c : ui_detail::DecodeUtf8(p.text)) {
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c == U'\t' ? U' ' : c);
        std::u32string& line = lines.back();
        if (line.size() <= perLine) continue;
        // Too long: break after the last space, else inside the word.
        const size_t space = line.find_last_of(U' ', perLine);
        std::u32string rest;
        // A break at index 0 would leave an empty line, so a lone leading space does not count and
        // the word is split instead.
        if (space != std::u32string::npos && space > 0) {
            rest = line.substr(space + 1);
            line.resize(space);
        } else {
            rest = line.substr(perLine);
            line.resize(perLine);
        }
        lines.push_back(std::move(rest));
    }
    return lines;
}

// Spacing applies between lines only: three lines at size 20 and spacing 1.5 are 20 + 30 * 2 = 80
// high.
Vec2 FixedAdvanceShaper::Measure(const TextLayoutParams& p) const {
    const float size = SizeOf(p);
    size_t widest = 0;
    const auto lines = Lines(p);
    for (const auto& l : lines) widest = std::max(widest, l.size());
    const float lineHeight = size * p.lineSpacing;
    return {static_cast<float>(widest) * size * 0.5f,
            size + lineHeight * static_cast<float>(lines.size() - 1)};
}

void FixedAdvanceShaper::Layout(const TextLayoutParams& p, std::vector<TextGlyph>& out) const {
    const float size = SizeOf(p);
    const float advance = size * 0.5f;
    const auto lines = Lines(p);
    const float blockHeight = Measure(p).y;
    // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, so column 2, row 1.
    const int a = static_cast<int>(p.alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    // Top edge of the block, y up. For a box 100 high and a block of 80 this is 100, 90 or 80.
    const float top = row == 0 ? p.box.y : row == 1 ? (p.box.y + blockHeight) * 0.5f : blockHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = static_cast<float>(lines[i].size()) * advance;
        float x = column == 0 ? 0 : column == 1 ? (p.box.x - width) * 0.5f : p.box.x - width;
        const float y1 = top - static_cast<float>(i) * size * p.lineSpacing;
        for (char32_t c : lines[i]) {
            // Spaces draw nothing but still move x along.
            if (c != U' ') out.push_back({{x, y1 - size}, {x + advance, y1}, {0, 0}, {1, 1}});
            x += advance;
        }
    }
}

std::unique_ptr<TextShaper>& Custom() {
    static std::unique_ptr<TextShaper> s;
    return s;
}
uint64_t gGeneration = 1;

}  // namespace

// Bisects the sizes, which takes it that when a size fits, the smaller ones do too. A maxSize
// below minSize is raised to it.
int TextShaper::BestFit(const TextLayoutParams& params, int minSize, int maxSize) const {
    minSize = std::clamp(minSize, 1, 1000);
    maxSize = std::clamp(maxSize, minSize, 1000);
    TextLayoutParams p = params;
    auto fits = [&](int size) {
        p.fontSize = size;
        const Vec2 m = Measure(p);
        return m.x <= params.box.x + 1e-3f && m.y <= params.box.y + 1e-3f;
    };
    int lo = minSize, hi = maxSize;  // the answer lies in lo..hi; lo is the fallback
    while (lo < hi) {
        // Rounds up so the range always shrinks: with lo 10 and hi 11, rounding down would pick 10
        // again and loop forever.
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

const TextShaper& BuiltInTextShaper() {
    static const FixedAdvanceShaper fallback;
    return fallback;
}

const TextShaper& ActiveTextShaper() { return Custom() ? *Custom() : BuiltInTextShaper(); }

// Assigning destroys the previous custom shaper, so a reference from ActiveTextShaper must not be
// kept across this call.
void SetTextShaper(std::unique_ptr<TextShaper> shaper) {
    Custom() = std::move(shaper);
    ++gGeneration;
}

uint64_t TextShaperGeneration() { return gGeneration; }

}  // namespace engine
