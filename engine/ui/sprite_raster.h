#pragma once
// The CPU side of sprites: shapes by signed distance with one pixel of anti-aliasing, icon
// glyphs through stb_truetype, PNG files through stb_image.

#include "engine/ui/sprite.h"

#include <string>

namespace engine::sprite_raster {

/// Draws `sprite`; a PNG named in `file` is looked up under `resourcesDir`. Problems go to
/// `error` (the parts that work are still drawn).
SpritePixels Draw(const Sprite& sprite, const std::string& resourcesDir, std::string& error);

/// Signed distance in pixels from `p` to the edge of a rounded rectangle of half size
/// `half` and corner radius `r` centred at the origin: negative inside.
float RoundedRectDistance(Vec2 p, Vec2 half, float r);

}  // namespace engine::sprite_raster
