/*
 * Turns TrueType bytes into a glyph atlas plus tables of advances and kerning, then lays out text
 * from those tables alone. Load reads a file and passes it to LoadFromMemory, which checks the
 * table directory, opens the font with stb_truetype, fills the tables in font units and bakes the
 * atlas; loaded_ turns true as the last step. MeasureText and LayoutText share BreakLines, so
 * measured and drawn lines agree, and BestFit repeats MeasureText at falling sizes. The font bytes
 * are not kept after loading.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/core/log.h"

#include <stb_truetype.h>

namespace engine {
namespace {

constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 1000.0f;
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;

// A static inside the function is built on first use, so the path is ready even when another
// file's static initialiser asks for it.
std::string& DefaultPathSetting() {
    static std::string path = kDejaVuSansBoldPath;
    return path;
}

// NaN would pass through std::clamp unchanged, so it is caught first. Infinity also becomes the
// minimum, not the maximum.
float ClampSize(float size) {
    if (!std::isfinite(size)) return kMinSize;
    return std::clamp(size, kMinSize, kMaxSize);
}

// Font files store numbers with the high byte first. The caller must make sure that four bytes
// exist from `at` on.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// stb_truetype trusts the offsets in the file, so the table directory is checked first: every
// table must lie inside the bytes we hold.
// NOTE: offsets inside the tables are still trusted; load only fonts we ship or the system's.
bool CheckTableDirectory(const std::vector<std::uint8_t>& b, std::string& why) {
    if (b.size() < 12) {
        why = "file too short for a TrueType header";
        return false;
    }
    std::uint32_t tag = ReadU32(b, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) {
        why = tag == 0x74746366u ? "font collections (.ttc) are not supported"
                                 : "not a TrueType or OpenType font";
        return false;
    }
    // The header takes 12 bytes and each table record 16, so a font with 10 tables needs at least
    // 172 bytes before any record may be read.
    std::size_t tables = (std::size_t{b[4]} << 8) | b[5];
    if (tables == 0 || 12 + tables * 16 > b.size()) {
        why = "table directory: numTables " + std::to_string(tables) + " runs past the file end";
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        std::size_t record = 12 + i * 16;
        // The sum is taken in 64 bits because in 32 it could wrap: 0xFFFFFFF0 + 0x20 would become
        // 0x10 and pass the check.
        std::uint64_t offset = ReadU32(b, record + 8), length = ReadU32(b, record + 12);
        if (offset + length > b.size()) {
            why = "table directory: table " + std::to_string(i) + " runs past the file end";
            return false;
        }
    }
    return true;
}

// Keeps printable ASCII and newlines; other UTF-8 characters become '?'.
std::string ToPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // comparisons. A two-byte character such as C3 A9 yields one '?': the lead byte writes it
        // and A9 matches no branch. Control characters such as '\r' vanish the same way.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n' || (c >= 32 && c <= 126)) {
            out.push_back(ch);
        } else if (c == '\t') {
            out.push_back(' ');
        } else if (c >= 0xC0) {
            out.push_back('?');  // lead byte; its continuation bytes are skipped
        }
    }
    return out;
}

// Maps a character to its slot in the advance, kerning and glyph tables: 'A' (65) is slot 33.
// Characters outside the baked range share the slot of '?', 31, so the index stays within the
// tables.
int GlyphIndex(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 32 && u <= 126 ? u - 32 : '?' - 32;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

const std::string& DefaultFontPath() { return DefaultPathSetting(); }

void SetDefaultFontPath(std::string path) { DefaultPathSetting() = std::move(path); }

bool Font::Load(const std::string& path, int bakeSize, std::string* error) {
    auto fail = [&](const std::string& message) {
        Log::Error(message);
        if (error) *error = message;
        loaded_ = false;
        return false;
    };
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return fail("font: " + path +
                    ": file not found (install fonts-dejavu-core, or set another font path)");
    }
    // The stream was opened at its end, so the position is the file size. It is checked before the
    // buffer is allocated.
    std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxFontFileBytes) {
        return fail("font: " + path + ": size " + std::to_string(size) + " bytes is not 1..64 MiB");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return fail("font: " + path + ": read failed");
    }
    return LoadFromMemory(std::move(bytes), path, bakeSize, error);
}

// A failed load also clears loaded_ for a font that worked before, since its tables or atlas may
// already be overwritten. Text queries then return zeros or no quads.
bool Font::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string_view name, int bakeSize,
                          std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string message = "font: " + std::string(name) + ": " + why;
        Log::Error(message);
        if (error) *error = message;
        loaded_ = false;
        return false;
    };
    std::string why;
    if (!CheckTableDirectory(bytes, why)) return fail(why);
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), 0)) return fail("stb_truetype cannot read the font");
    // Index 0 is the missing-glyph slot, so a result of 0 means the font has no 'A'.
    if (stbtt_FindGlyphIndex(&info, 'A') == 0) return fail("font has no glyph for 'A'");
    bakeSize_ = std::clamp(bakeSize, 8, 256);
    emScale_ = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    stbtt_GetFontVMetrics(&info, &ascent_, &descent_, &lineGap_);
    {
        // Advances and the kerning of every printable pair, so layout never touches stb.
        advances_.assign(kCount, 0);
        kerning_.assign(kCount * kCount, 0);
        for (int i = 0; i < kCount; ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, kFirst + i, &advance, &bearing);
            advances_[static_cast<std::size_t>(i)] = advance;
            for (int j = 0; j < kCount; ++j) {
                // Rows are the left character and columns the right, the order Kerning() reads: 95
                // x 95 gives 9025 entries.
                kerning_[static_cast<std::size_t>(i * kCount + j)] =
                    stbtt_GetCodepointKernAdvance(&info, kFirst + i, kFirst + j);
            }
        }
    }
    {
        // Atlas: the smallest square from 256 up that holds every glyph.
        std::vector<stbtt_packedchar> packed(kCount);
        bool baked = false;
        for (int side = 256; side <= 2048 && !baked; side *= 2) {
            atlas_.width = atlas_.height = side;
            // The buffer is sized and zeroed anew for each side, so nothing drawn by an attempt
            // that ran out of room stays in the atlas.
            atlas_.alpha.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
            stbtt_pack_context pack;
            // The stride of 0 means tightly packed rows; the padding of 2 pixels keeps filtered
            // sampling from picking up neighbouring glyphs.
            if (!stbtt_PackBegin(&pack, atlas_.alpha.data(), side, side, 0, 2, nullptr)) continue;
            // STBTT_POINT_SIZE makes the bake size count pixels per em, the same measure as
            // emScale_. A plain size would mean ascent to descent, and glyphs would not match
            // their advances.
            baked = stbtt_PackFontRange(&pack, bytes.data(), 0,
                                        STBTT_POINT_SIZE(static_cast<float>(bakeSize_)), kFirst,
                                        kCount, packed.data()) != 0;
            stbtt_PackEnd(&pack);
        }
        if (!baked) return fail("glyphs do not fit a 2048x2048 atlas");
        glyphs_.clear();
        for (const stbtt_packedchar& p : packed) {
            auto f = [](unsigned short v) { return static_cast<float>(v); };
            glyphs_.push_back(
                {f(p.x0), f(p.y0), f(p.x1), f(p.y1), p.xoff, p.yoff, p.xoff2, p.yoff2});
        }
    }
    loaded_ = true;
    return true;
}

float Font::Scale(float size) const { return ClampSize(size) * emScale_; }

FontMetrics Font::Metrics(float size) const {
    float s = Scale(size);
    FontMetrics m;
    m.ascent = static_cast<float>(ascent_) * s;
    m.descent = static_cast<float>(descent_) * s;
    m.lineGap = static_cast<float>(lineGap_) * s;
    // Descent is negative, so subtracting it adds: 45 - (-11) + 0 gives 56.
    m.lineHeight = m.ascent - m.descent + m.lineGap;
    return m;
}

float Font::Advance(char c, float size) const {
    if (!loaded_) return 0;
    return static_cast<float>(advances_[static_cast<std::size_t>(GlyphIndex(c))]) * Scale(size);
}

float Font::Kerning(char left, char right, float size) const {
    if (!loaded_) return 0;
    auto i = static_cast<std::size_t>(GlyphIndex(left) * kCount + GlyphIndex(right));
    return static_cast<float>(kerning_[i]) * Scale(size);
}

// Trailing spaces do not count, so a space left at a line's end does not shift centred or
// right-aligned text.
float Font::LineWidth(std::string_view line, float size) const {
    line = TrimRight(line);
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += Advance(line[i], size);
        if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1], size);
    }
    return width;
}

// The result holds at least one line: empty text gives one empty line, and "a\n" gives "a" and an
// empty one. MeasureText and LayoutText rely on this when they compute lines.size() - 1.
std::vector<Font::Line> Font::BreakLines(std::string_view text, float size, float wrapWidth) const {
    std::string clean = ToPrintable(text);
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = clean.find('\n', start);
        std::string_view para(clean.data() + start,
                              (end == std::string::npos ? clean.size() : end) - start);
        if (wrapWidth <= 0) {
            lines.push_back({std::string(para), LineWidth(para, size)});
        } else {
            // Greedy: fill a line until the next character would overflow, then break at the
            // last space, or before the character when the line has no space.
            std::string line;
            float pen = 0;
            std::size_t lastSpace = std::string::npos;
            for (char c : para) {
                float next =
                    pen + Advance(c, size) + (line.empty() ? 0.0f : Kerning(line.back(), c, size));
                // Spaces may hang over the edge without causing a break. A line that is empty or
                // all spaces is not broken either, so a character wider than the wrap width is
                // still placed.
                if (c != ' ' && next > wrapWidth && !TrimRight(line).empty()) {
                    std::string rest;
                    // Say "ab cd" overflows at 'd': the line becomes "ab", the space is dropped,
                    // and "c" starts the next line before 'd' joins it. A space at index 0 is no
                    // break point, as it would leave an empty line.
                    if (lastSpace != std::string::npos && lastSpace > 0) {
                        rest = line.substr(lastSpace + 1);
                        line.resize(lastSpace);
                    }
                    lines.push_back({line, LineWidth(line, size)});
                    line = std::move(rest);
                    lastSpace = std::string::npos;
                    // The pen restarts from the carried text. That text holds no space, since the
                    // break was at the last one, so the trimming in LineWidth takes nothing off
                    // it.
                    pen = LineWidth(line, size);
                    next = pen + Advance(c, size) +
                           (line.empty() ? 0.0f : Kerning(line.back(), c, size));
                }
                if (c == ' ') lastSpace = line.size();
                line.push_back(c);
                pen = next;
            }
            lines.push_back({line, LineWidth(line, size)});
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

glm::vec2 Font::MeasureText(std::string_view text, float size, float wrapWidth) const {
    if (!loaded_) return {0, 0};
    std::vector<Line> lines = BreakLines(text, size, wrapWidth);
    FontMetrics m = Metrics(size);
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    // Only the steps between baselines include the line gap. With ascent 45, descent -11 and line
    // height 56, three lines give 56 + 2 * 56 = 168.
    float height = m.ascent - m.descent + static_cast<float>(lines.size() - 1) * m.lineHeight;
    return {width, height};
}

std::vector<GlyphQuad> Font::LayoutText(std::string_view text, float size, const TextRect& rect,
                                        TextAlign align, bool wrap) const {
    std::vector<GlyphQuad> quads;
    if (!loaded_) return quads;
    // Metrics and Advance clamp for themselves, but glyphScale below uses the size directly;
    // without this, glyphs and advances could differ in scale.
    size = ClampSize(size);
    std::vector<Line> lines = BreakLines(text, size, wrap ? rect.Width() : 0.0f);
    FontMetrics m = Metrics(size);
    float block = m.ascent - m.descent + static_cast<float>(lines.size() - 1) * m.lineHeight;
    // This relies on the order of TextAlign, three columns per row: MiddleRight is 5, which gives
    // row 1 and column 2.
    int row = static_cast<int>(align) / 3, column = static_cast<int>(align) % 3;
    // Here y points up and top is the upper edge of the text block. In a rect from 0 to 100, a
    // block 40 high in the middle row gets top 70 and ends at 30.
    float top = row == 0   ? rect.max.y
                : row == 1 ? (rect.min.y + rect.max.y + block) * 0.5f
                           : rect.min.y + block;
    float glyphScale = size / static_cast<float>(bakeSize_);
    glm::vec2 atlasSize(static_cast<float>(atlas_.width), static_cast<float>(atlas_.height));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float baseline = top - m.ascent - static_cast<float>(i) * m.lineHeight;
        float pen = column == 0   ? rect.min.x
                    : column == 1 ? (rect.min.x + rect.max.x - line.width) * 0.5f
                                  : rect.max.x - line.width;
        for (std::size_t j = 0; j < line.text.size(); ++j) {
            char c = line.text[j];
            if (c != ' ') {
                const Glyph& g = glyphs_[static_cast<std::size_t>(GlyphIndex(c))];
                GlyphQuad q;
                // The baked offsets run y down from the baseline, so the sign flips and yoff2, the
                // glyph's lower edge, gives the quad's bottom.
                q.min = {pen + g.xoff * glyphScale, baseline - g.yoff2 * glyphScale};
                q.max = {pen + g.xoff2 * glyphScale, baseline - g.yoff * glyphScale};
                q.uvMin = glm::vec2(g.x0, g.y0) / atlasSize;
                q.uvMax = glm::vec2(g.x1, g.y1) / atlasSize;
                q.character = c;
                q.line = static_cast<int>(i);
                quads.push_back(q);
            }
            // Spaces add no quad but still move the pen. Advance and kerning are summed as in
            // LineWidth, which keeps aligned lines true to their measured width.
            pen += Advance(c, size);
            if (j + 1 < line.text.size()) pen += Kerning(c, line.text[j + 1], size);
        }
    }
    return quads;
}

int Font::BestFit(std::string_view text, const TextRect& rect, int minSize, int maxSize,
                  bool wrap) const {
    int lo = static_cast<int>(kMinSize), hi = static_cast<int>(kMaxSize);
    minSize = std::clamp(minSize, lo, hi);
    // A maxSize below minSize is raised to it; the loop then does not run and minSize is returned.
    maxSize = std::clamp(maxSize, minSize, hi);
    if (!loaded_) return minSize;
    // Top down rather than bisection: with wrapping, fitting need not be monotonic in size.
    constexpr float kSlack = 0.01f;
    // The loop stops above minSize, which is returned unmeasured, so text may overflow at that
    // size. Each step lays out the whole text again, so a wide range costs up to maxSize - minSize
    // measurements.
    for (int s = maxSize; s > minSize; --s) {
        auto size = static_cast<float>(s);
        glm::vec2 m = MeasureText(text, size, wrap ? rect.Width() : 0.0f);
        if (m.x <= rect.Width() + kSlack && m.y <= rect.Height() + kSlack) return s;
    }
    return minSize;
}

}  // namespace engine
