#pragma once
// Pictures for interface images, authored as resources and turned into RGBA pixels on the
// CPU the first time they are used (so headless runs and tests see the same pixels):
//
//   {"asset": "Sprite", "shape": "circle", "width": 128, "height": 128,
//    "fillTop": "#ffe066", "fillBottom": "#f0a020", "outlineWidth": 8,
//    "outlineColor": "#b86e00", "icon": "e227", "iconColor": "#b86e00"}
//
// A shape (circle, rounded rectangle or ring) with a vertical gradient, an outline drawn
// inside its edge and a soft shadow; an icon glyph of an icon font (a code point in hex,
// Debian's Material Design icons by default) drawn like text on top; or a PNG file from the
// resources folder ("file": "Sprites/Boat.png") under both. `border` marks the corners that
// sliced images keep unstretched.

#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Debian's Material Design icon font (package fonts-material-design-icons-iconfont).
inline constexpr const char* kMaterialIconsPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

/// Straight-alpha RGBA pixels, rows from the top.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

enum class SpriteShape { none = 0, circle = 1, roundedRect = 2, ring = 3 };

class Sprite : public Asset {
public:
    /// Largest side in pixels a sprite may have.
    static constexpr int kMaxSize = 2048;

    SpriteShape shape = SpriteShape::none;
    int width = 128;            ///< Pixels, 1..2048 (a PNG file sets its own size).
    int height = 128;
    float radius = 24;          ///< Corner radius of a rounded rectangle, pixels.
    float ringWidth = 12;       ///< Thickness of a ring, pixels.
    Color fillTop{1, 1, 1, 1};  ///< Gradient at the top edge.
    Color fillBottom{1, 1, 1, 1};
    float outlineWidth = 0;     ///< Pixels inside the edge; 0: none.
    Color outlineColor{0, 0, 0, 1};
    float shadowSize = 0;       ///< Blur radius of the drop shadow, pixels; 0: none.
    float shadowOffset = 0;     ///< How far the shadow sits below the shape, pixels.
    Color shadowColor{0, 0, 0, 0.35f};
    std::string icon;           ///< Code point in hex ("e532"); empty: no icon.
    /// "icons" (the Material Design icon font), "bold" or "regular" (DejaVu), or the name of a
    /// .ttf file in the resources folder.
    std::string iconFont = "icons";
    Color iconColor{1, 1, 1, 1};
    float iconSize = 0.6f;      ///< Icon height as a fraction of the smaller side.
    Vec2 iconOffset{0, 0};      ///< Pixels, y up.
    std::string file;           ///< PNG file under the resources folder; empty: none.
    float border = 0;           ///< Pixels kept unstretched at each edge of a sliced image.

    /// The pixels, drawn at the first call. A sprite that cannot be drawn (a broken file, a
    /// missing font) logs once, naming the resource, and gives what could be drawn.
    const SpritePixels& pixels() const;

    /// Draws the sprite's pixels now; `error` gets a message naming the file or field.
    SpritePixels Draw(std::string& error) const;

private:
    mutable bool drawn_ = false;
    mutable SpritePixels pixels_;
};

/// The current world's sprite of this resource name, or null (no world, missing or not a
/// sprite; a missing one is logged once by the resources).
const Sprite* FindSprite(const std::string& name);

}  // namespace engine
