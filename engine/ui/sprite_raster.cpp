/*
 * Paints a sprite into a float canvas and converts it to 8-bit RGBA. The canvas takes its size
 * from the PNG if one loads, otherwise from the sprite's fields; the shape and then the icon are
 * blended over it through Canvas::Over. A failed step fills the shared error string but does not
 * stop the next one. Icon fonts stay loaded in a static map between calls.
 */
#include "engine/ui/sprite_raster.h"

#include "engine/ui/font.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <stb_truetype.h>

namespace engine::sprite_raster {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

/// Straight-alpha float canvas; composited with "over".
struct Canvas {
    int w = 0, h = 0;
    std::vector<Vec4> px;
    // The caller must keep x and y inside the canvas, as no check is made here. The sum is divided
    // by outA because colours are stored unmultiplied: white at 0.5 over opaque black gives outA 1
    // and grey 0.5, while over an empty pixel the colour comes out unchanged with alpha a.
    void Over(int x, int y, Color c, float coverage) {
        const float a = c.a * std::clamp(coverage, 0.0f, 1.0f);
        if (a <= 0) return;
        Vec4& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        const float outA = a + d.w * (1 - a);
        if (outA <= 0) return;
        const Vec3 rgb = (Vec3(c.r, c.g, c.b) * a + Vec3(d) * d.w * (1 - a)) / outA;
        d = Vec4(rgb, outA);
    }
};

bool ReadBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot open \"" + path + "\"";
        return false;
    }
    // Tested before the buffer is allocated; the limit also keeps the size within the int that
    // stb_image takes.
    if (size > kMaxFileBytes) {
        error = "\"" + path + "\" is larger than 32 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    return true;
}

/// A loaded icon font; fonts live for the whole program (there are very few).
struct IconFont {
    // info keeps a pointer into these bytes, so they must not be resized or freed while the font
    // is in use.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

const IconFont& FontAt(const std::string& path, std::string& error) {
    static std::map<std::string, std::unique_ptr<IconFont>> fonts;
    // The slot is filled even when loading fails, so a bad path is read only once and later calls
    // just repeat an error.
    auto& slot = fonts[path];
    if (slot) {
        if (!slot->ok) error = "cannot load the icon font \"" + path + "\"";
        return *slot;
    }
    slot = std::make_unique<IconFont>();
    // NOTE: stb_truetype trusts the tables of the file: load only fonts we ship or the system's.
    if (ReadBytes(path, slot->bytes, error) &&
        stbtt_InitFont(&slot->info, slot->bytes.data(), 0) != 0) {
        slot->ok = true;
    } else if (error.empty()) {
        error = "\"" + path + "\" is not a TrueType font";
    }
    return *slot;
}

// The three built-in names win over a resource of the same name. An empty result means PathFor
// refused the name.
std::string FontPath(const std::string& name, const std::string& resourcesDir) {
    if (name == "icons") return kMaterialIconsPath;
    if (name == "bold" || name.empty()) return kDejaVuSansBoldPath;
    if (name == "regular") return kDejaVuSansPath;
    if (!Resources::PathFor(resourcesDir, name)) return {};
    return resourcesDir + "/" + name + ".ttf";
}

float ShapeDistance(const Sprite& s, Vec2 p, Vec2 centre, Vec2 half) {
    const Vec2 q = p - centre;
    const float r = std::min(half.x, half.y);
    switch (s.shape) {
        case SpriteShape::circle: return glm::length(q) - r;
        case SpriteShape::ring: {
            // The ring is a band around a middle circle: r = 50 and t = 12 put that circle at 44,
            // so the distance is 0 at 38 and 50 and negative between. The clamp needs r >= 0.5,
            // which holds because DrawShape keeps half at 1 or more.
            const float t = std::clamp(s.ringWidth, 0.5f, r);
            return std::abs(glm::length(q) - (r - t / 2)) - t / 2;
        }
        case SpriteShape::roundedRect:
            return RoundedRectDistance(q, half, std::clamp(s.radius, 0.0f, r));
        case SpriteShape::none: break;
    }
    return 1e9f;
}

void DrawShape(const Sprite& s, Canvas& c) {
    if (s.shape == SpriteShape::none) return;
    // Room at the edges for the shadow's blur and offset.
    const float margin = std::max(0.0f, s.shadowSize) + std::abs(s.shadowOffset) + 1;
    const Vec2 centre(static_cast<float>(c.w) / 2, static_cast<float>(c.h) / 2);
    // A 128 pixel side with shadow size 8 and offset 4 has margin 13 and half size 51. The floor
    // of 1 keeps half positive when the margin exceeds the canvas, so the division by half.y below
    // is valid.
    const Vec2 half = glm::max(centre - Vec2(margin), Vec2(1));
    const float outline = std::max(0.0f, s.outlineWidth);
    for (int y = 0; y < c.h; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        // The gradient spans the shape, not the canvas, and rows are sampled at pixel centres.
        const float t = std::clamp((fy - (centre.y - half.y)) / (2 * half.y), 0.0f, 1.0f);
        const Color fill = Lerp(s.fillTop, s.fillBottom, t);
        for (int x = 0; x < c.w; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, fy);
            if (s.shadowSize > 0 || s.shadowOffset != 0) {
                // y grows downwards here: the shadow sits below the shape.
                const float ds = ShapeDistance(s, p - Vec2(0, s.shadowOffset), centre, half);
                // The floor avoids dividing by zero when only an offset is set. With blur 8,
                // coverage falls from 1 at ds = -8 through 0.5 at the edge to 0 at ds = 8.
                const float blur = std::max(s.shadowSize, 0.5f);
                c.Over(x, y, s.shadowColor, std::clamp(0.5f - ds / (2 * blur), 0.0f, 1.0f));
            }
            const float d = ShapeDistance(s, p, centre, half);
            // A ramp one pixel wide across the edge: d = -0.5 is fully covered, d = 0.5 not at
            // all.
            const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (inside <= 0) continue;
            c.Over(x, y, fill, inside);
            // With outline 8 the second factor rises from 0 at d = -8.5 to 1 at d = -7.5.
            // Multiplying by inside keeps the outer edge smooth too.
            if (outline > 0)
                c.Over(x, y, s.outlineColor, inside * std::clamp(d + outline + 0.5f, 0.0f, 1.0f));
        }
    }
}

void DrawIcon(const Sprite& s, const std::string& resourcesDir, Canvas& c, std::string& error) {
    if (s.icon.empty()) return;
    unsigned codepoint = 0;
    const char* first = s.icon.data();
    const char* last = first + s.icon.size();
    if (s.icon.size() > 2 && (s.icon.rfind("U+", 0) == 0 || s.icon.rfind("u+", 0) == 0)) first += 2;
    auto [end, ec] = std::from_chars(first, last, codepoint, 16);
    // Requiring end == last refuses trailing text: "e532" passes, "e532x" does not.
    if (ec != std::errc() || end != last || codepoint == 0 || codepoint > 0x10FFFF) {
        error = "field icon: expected a code point in hex such as \"e532\", got \"" + s.icon + "\"";
        return;
    }
    const std::string path = FontPath(s.iconFont, resourcesDir);
    if (path.empty()) {
        error = "field iconFont: \"" + s.iconFont + "\" is not a plain resource name";
        return;
    }
    const IconFont& font = FontAt(path, error);
    if (!font.ok) return;
    // Glyph index 0 stands for a missing character in TrueType fonts.
    if (stbtt_FindGlyphIndex(&font.info, static_cast<int>(codepoint)) == 0) {
        error = "field icon: the font \"" + path + "\" has no glyph for " + s.icon;
        return;
    }
    // On a 128 x 64 canvas the default 0.6 gives an em of 38.4 pixels.
    const float px = std::clamp(s.iconSize, 0.0f, 4.0f) * static_cast<float>(std::min(c.w, c.h));
    if (px < 1) return;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font.info, px);
    int gw = 0, gh = 0, gx = 0, gy = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font.info, 0, scale, static_cast<int>(codepoint),
                                                     &gw, &gh, &gx, &gy);
    // A blank glyph has no bitmap, which is not an error.
    if (!bitmap) return;
    // The drawn glyph's box is centred, then moved by the offset (y up).
    const int left = (c.w - gw) / 2 + static_cast<int>(std::lround(s.iconOffset.x));
    const int top = (c.h - gh) / 2 - static_cast<int>(std::lround(s.iconOffset.y));
    for (int y = 0; y < gh; ++y) {
        const int cy = top + y;
        // Large icons and offsets can reach past the canvas, so rows and columns are clipped
        // before Over.
        if (cy < 0 || cy >= c.h) continue;
        for (int x = 0; x < gw; ++x) {
            const int cx = left + x;
            if (cx < 0 || cx >= c.w) continue;
            const float a = static_cast<float>(bitmap[y * gw + x]) / 255.0f;
            c.Over(cx, cy, s.iconColor, a);
        }
    }
    stbtt_FreeBitmap(bitmap, nullptr);
}

// False means either no file or a failed one. The canvas is changed only after decoding succeeds,
// so Draw can then set its own size.
bool DrawFile(const Sprite& s, const std::string& resourcesDir, Canvas& c, std::string& error) {
    if (s.file.empty()) return false;
    const bool png = s.file.size() > 4 && s.file.compare(s.file.size() - 4, 4, ".png") == 0;
    if (!png || !Resources::PathFor(resourcesDir, s.file)) {
        error = "field file: expected a .png file inside the resources folder, got \"" + s.file + "\"";
        return false;
    }
    const std::string path = resourcesDir + "/" + s.file;
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    int w = 0, h = 0, n = 0;
    // The header is read first, so an oversized picture is refused before its pixels are decoded.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w < 1 ||
        h < 1 || w > Sprite::kMaxSize || h > Sprite::kMaxSize) {
        error = "\"" + path + "\" is not a PNG of at most 2048 x 2048 pixels";
        return false;
    }
    // The final 4 asks for RGBA whatever the file's channels, which the 4 * i indexing below
    // relies on.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        error = "\"" + path + "\": " + stbi_failure_reason();
        return false;
    }
    c.w = w;
    c.h = h;
    c.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Vec4(0));
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = Vec4(data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]) / 255.0f;
    stbi_image_free(data);
    return true;
}

}  // namespace

float RoundedRectDistance(Vec2 p, Vec2 half, float r) {
    // With half (50, 30) and r = 10, point (50, 0) gives q = (10, -20) and 10 + 0 - 10 = 0, on the
    // edge. The centre gives q = (-40, -20) and 0 - 20 - 10 = -30, the depth to the nearest side.
    const Vec2 q = glm::abs(p) - (half - Vec2(r));
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

SpritePixels Draw(const Sprite& s, const std::string& resourcesDir, std::string& error) {
    Canvas c;
    if (!DrawFile(s, resourcesDir, c, error)) {
        c.w = std::clamp(s.width, 1, Sprite::kMaxSize);
        c.h = std::clamp(s.height, 1, Sprite::kMaxSize);
        c.px.assign(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), Vec4(0));
    }
    DrawShape(s, c);
    DrawIcon(s, resourcesDir, c, error);
    SpritePixels out;
    out.width = c.w;
    out.height = c.h;
    out.rgba.resize(c.px.size() * 4);
    // Clamping comes before the cast to a byte, and lround rounds to nearest: 0.5 becomes 128.
    for (size_t i = 0; i < c.px.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out.rgba[4 * i + static_cast<size_t>(k)] =
                static_cast<uint8_t>(std::lround(std::clamp(c.px[i][k], 0.0f, 1.0f) * 255.0f));
    return out;
}

}  // namespace engine::sprite_raster
