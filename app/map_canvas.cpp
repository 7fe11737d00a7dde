/*
 * Rasterises shapes and text into a byte buffer, four channels per pixel, top row first. The
 * drawing methods work out which pixels a shape touches and hand them to Blend, the one place that
 * changes pixels after the constructor's fill. Rims are built from rectangles, and bars from two
 * triangles or a disc. Discs and glyphs pass fractional coverage for soft edges, while rectangles
 * and triangles are all or nothing. Later calls paint over earlier ones, so call order is layer
 * order.
 */
#include "app/map_canvas.h"

#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using engine::Vec2;

int ClampSide(int v) { return std::clamp(v, 1, 8192); }

// Twice the signed area of a, b, p; the sign tells which side of the line a-b the point lies on.
// For a (0,0), b (4,0), p (0,3) it is 12.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

float Sample(const engine::FontAtlas& atlas, float x, float y) {
    const auto at = [&](int ix, int iy) -> float {
        if (ix < 0 || iy < 0 || ix >= atlas.width || iy >= atlas.height) return 0;
        return atlas.alpha[static_cast<size_t>(iy) * static_cast<size_t>(atlas.width) +
                           static_cast<size_t>(ix)] /
               255.0f;
    };
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
    const float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

}  // namespace

MapCanvas::MapCanvas(int width, int height, Rgba background)
    : width_(ClampSide(width)), height_(ClampSide(height)) {
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = background.r;
        pixels_[i + 1] = background.g;
        pixels_[i + 2] = background.b;
        pixels_[i + 3] = background.a;
    }
}

Rgba MapCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void MapCanvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Coverage and alpha multiply: a half-covered pixel in a colour of alpha 128 gets about a
    // quarter of that colour.
    const float a = std::clamp(coverage, 0.0f, 1.0f) * (c.a / 255.0f);
    if (a <= 0) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    const auto mix = [a](std::uint8_t under, std::uint8_t over) {
        // The subtraction happens in int, so darkening works: 200 under 100 at 0.25 gives 175.
        return static_cast<std::uint8_t>(std::lround(under + (over - under) * a));
    };
    pixels_[i] = mix(pixels_[i], c.r);
    pixels_[i + 1] = mix(pixels_[i + 1], c.g);
    pixels_[i + 2] = mix(pixels_[i + 2], c.b);
    // A touched pixel becomes opaque, even on a transparent background.
    pixels_[i + 3] = 255;
}

void MapCanvas::FillRect(float x0, float y0, float x1, float y1, Rgba c) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
    // Edges are rounded and the far one is excluded, so boxes sharing an edge neither overlap nor
    // leave a gap: 0 to 2.4 fills columns 0 and 1, and 2.4 to 5 fills 2 to 4.
    const int ax = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
    const int bx = std::min(width_, static_cast<int>(std::lround(std::max(x0, x1))));
    const int ay = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
    const int by = std::min(height_, static_cast<int>(std::lround(std::max(y0, y1))));
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) Blend(x, y, c, 1);
}

void MapCanvas::StrokeRect(float x0, float y0, float x1, float y1, float w, Rgba c) {
    const float lx = std::min(x0, x1), hx = std::max(x0, x1);
    const float ly = std::min(y0, y1), hy = std::max(y0, y1);
    FillRect(lx, ly, hx, ly + w, c);
    FillRect(lx, hy - w, hx, hy, c);
    // The side strips fit between the top and bottom ones, so on a box larger than two rims a
    // translucent colour is not blended twice at the corners.
    FillRect(lx, ly + w, lx + w, hy - w, c);
    FillRect(hx - w, ly + w, hx, hy - w, c);
}

void MapCanvas::FillDisc(Vec2 centre, float radius, Rgba c) {
    // Written as !(radius > 0) so that NaN is refused along with zero and negative radii.
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    const int x0 = static_cast<int>(std::floor(centre.x - radius - 1));
    const int x1 = static_cast<int>(std::ceil(centre.x + radius + 1));
    const int y0 = static_cast<int>(std::floor(centre.y - radius - 1));
    const int y1 = static_cast<int>(std::ceil(centre.y + radius + 1));
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
            const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre);
            // Coverage falls from 1 to 0 across one pixel at the rim: for radius 5, a centre 4.5
            // away is full, 5 is half and 5.5 is empty. The extra pixel in the bounds above leaves
            // room for this.
            Blend(x, y, c, radius + 0.5f - d);
        }
}

void MapCanvas::FillTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba colour) {
    // After the swap the area is not negative, so the inside test below can use one sign for
    // either winding.
    if (Cross(a, b, c) < 0) std::swap(b, c);
    const float lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
    const float ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
    if (!(std::isfinite(lx) && std::isfinite(hx) && std::isfinite(ly) && std::isfinite(hy))) return;
    for (int y = std::max(0, static_cast<int>(ly)); y < std::min(height_, static_cast<int>(hy) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(lx)); x < std::min(width_, static_cast<int>(hx) + 1); ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) Blend(x, y, colour, 1);
        }
}

void MapCanvas::FillBar(Vec2 a, Vec2 b, float width, Rgba c) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    // A bar this short has no usable direction, and dividing by its length would blow up the
    // normal, so it becomes a dot of the same width.
    if (!(length > 1e-4f)) return FillDisc(a, width * 0.5f, c);
    // Half the width, at right angles to the bar: from (0,0) to (10,0) with width 4 it is (0,2).
    const Vec2 n = Vec2(-d.y, d.x) / length * (width * 0.5f);
    FillTriangle(a + n, b + n, b - n, c);
    FillTriangle(a + n, b - n, a - n, c);
}

float MapCanvas::Text(const engine::Font& font, std::string_view text, float x, float y, float size,
                      Rgba c, float wrapWidth) {
    if (!font.IsLoaded() || text.empty()) return y;
    const engine::FontMetrics m = font.Metrics(size);
    // The font lays out with y up; the block's top sits at 0 and the picture's y runs down.
    const float top = y - m.ascent;
    const float right = wrapWidth > 0 ? x + wrapWidth : x + 100000;
    const engine::TextRect rect{{x, -100000}, {right, 0}};
    const engine::FontAtlas& atlas = font.Atlas();
    for (const engine::GlyphQuad& q :
         font.LayoutText(text, size, rect, engine::TextAlign::UpperLeft, wrapWidth > 0)) {
        const float left = q.min.x, qTop = top - q.max.y;
        const float w = q.max.x - q.min.x, h = q.max.y - q.min.y;
        if (!(w > 0 && h > 0)) continue;
        for (int py = static_cast<int>(qTop); py <= static_cast<int>(qTop + h); ++py)
            for (int px = static_cast<int>(left); px <= static_cast<int>(left + w); ++px) {
                const float u = q.uvMin.x + (static_cast<float>(px) + 0.5f - left) / w * (q.uvMax.x - q.uvMin.x);
                const float v = q.uvMin.y + (static_cast<float>(py) + 0.5f - qTop) / h * (q.uvMax.y - q.uvMin.y);
                // The pixel loops can take in a row or column just outside the quad; without this
                // test it would pick up neighbouring glyphs from the atlas.
                if (u < q.uvMin.x || u > q.uvMax.x || v < q.uvMin.y || v > q.uvMax.y) continue;
                // The half-texel shift matches Sample, which counts from texel centres.
                Blend(px, py, c, Sample(atlas, u * static_cast<float>(atlas.width) - 0.5f,
                                        v * static_cast<float>(atlas.height) - 0.5f));
            }
    }
    // The next line's baseline: the last line's baseline plus one line.
    const float block = font.MeasureText(text, size, wrapWidth).y;
    // With ascent 20, descent -5 and line height 30, two lines measuring 55 give y + 60, two line
    // heights below the first baseline.
    return y + block - (m.ascent - m.descent) + m.lineHeight;
}

}  // namespace app
