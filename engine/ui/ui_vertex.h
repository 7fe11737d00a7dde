#pragma once
// The vertex stream of interface graphics: triangle lists (3 vertices a triangle) that mesh
// effects rewrite before they are drawn.

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A colour in 8-bit channels, as vertices carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

/// Each channel clamped to 0..1, times 255, rounded to nearest (halfway to even).
Color32 ToColor32(Color c);
/// Each channel / 255.
Color ToColor(Color32 c);

/// 20 bytes. While a graphic builds its mesh, positions are in its own space (canvas units,
/// origin at the pivot); in the draw list they are screen pixels, origin bottom-left.
struct UIVertex {
    Vec2 position{0, 0};
    /// 0..1 across the sprite or glyph atlas; v = 0 is the top row.
    Vec2 uv{0, 0};
    Color32 color;
};

/// A triangle list.
using VertexStream = std::vector<UIVertex>;

/// Appends the two triangles of a quad: corners lower-left, upper-left, upper-right,
/// lower-right, with uv from `uvMin` (upper-left) to `uvMax` (lower-right).
void AddQuad(VertexStream& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color);

}  // namespace engine
