#pragma once
// A small RGBA picture drawn on the CPU: filled boxes, discs, turned bars, lines and text from
// the game's font atlas. Enough for the level maps, with no GL.

#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Font;
}

namespace app {

/// 8-bit colour with alpha; alpha blends over what is there.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class MapCanvas {
public:
    /// A picture of width x height pixels (each clamped to 1..8192) filled with `background`.
    MapCanvas(int width, int height, Rgba background);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Rgba At(int x, int y) const;

    /// Pixels from (x0, y0) to (x1, y1), y down, either order; clipped to the picture.
    void FillRect(float x0, float y0, float x1, float y1, Rgba c);
    /// The rectangle's rim, `width` pixels inside it.
    void StrokeRect(float x0, float y0, float x1, float y1, float width, Rgba c);
    void FillDisc(engine::Vec2 centre, float radius, Rgba c);
    /// A bar from a to b, `width` pixels across (lines, logs).
    void FillBar(engine::Vec2 a, engine::Vec2 b, float width, Rgba c);
    /// A triangle, any winding.
    void FillTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, Rgba colour);
    /// Text with its first baseline at `y` (pixels, y down), left edge at `x`; wraps at
    /// `wrapWidth` when above 0. Returns the y below the last line.
    float Text(const engine::Font& font, std::string_view text, float x, float y, float size,
               Rgba c, float wrapWidth = 0);

private:
    void Blend(int x, int y, Rgba c, float coverage);

    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace app
