#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size.

#include "engine/core/math.h"

namespace engine {

/// x, y is the corner with the smallest coordinates; width and height are >= 0 when valid.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
