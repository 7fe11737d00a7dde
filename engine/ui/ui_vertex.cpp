/*
 * Converts colours between float and byte channels and appends quads as six separate vertices,
 * with no index list.
 */
#include "engine/ui/ui_vertex.h"

#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    // In the default rounding mode 0.5 becomes 127.5 and then 128, the even neighbour.
    return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
}
}  // namespace

Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

void AddQuad(VertexStream& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) {
    // v grows downwards while y grows upwards, so the lower corners take uvMax.y.
    const UIVertex ll{{min.x, min.y}, {uvMin.x, uvMax.y}, color};
    const UIVertex ul{{min.x, max.y}, {uvMin.x, uvMin.y}, color};
    const UIVertex ur{{max.x, max.y}, {uvMax.x, uvMin.y}, color};
    const UIVertex lr{{max.x, min.y}, {uvMax.x, uvMax.y}, color};
    out.insert(out.end(), {ll, ul, ur, ll, ur, lr});
}

}  // namespace engine
