/*
 * Draws a sprite's pixels on first use and keeps them. pixels() is the cached way in and logs
 * problems; Draw makes a new picture at each call and leaves the error to its caller.
 */
#include "engine/ui/sprite.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/sprite_raster.h"

#include <algorithm>

namespace engine {

CS_ENUM(SpriteShape, "none", "circle", "roundedRect", "ring");

CS_ASSET(Sprite) {
    CS_FIELD(shape);
    CS_FIELD(width);
    CS_FIELD(height);
    CS_FIELD(radius);
    CS_FIELD(ringWidth);
    CS_FIELD(fillTop);
    CS_FIELD(fillBottom);
    CS_FIELD(outlineWidth);
    CS_FIELD(outlineColor);
    CS_FIELD(shadowSize);
    CS_FIELD(shadowOffset);
    CS_FIELD(shadowColor);
    CS_FIELD(icon);
    CS_FIELD(iconFont);
    CS_FIELD(iconColor);
    CS_FIELD(iconSize);
    CS_FIELD(iconOffset);
    CS_FIELD(file);
    CS_FIELD(border);
}

const SpritePixels& Sprite::pixels() const {
    if (drawn_) return pixels_;
    // Set before drawing, so a sprite that fails is neither redrawn nor logged again. Nothing here
    // clears it: fields changed after the first call do not show in pixels().
    drawn_ = true;
    std::string error;
    pixels_ = Draw(error);
    if (!error.empty()) Log::Error("sprite \"" + resourceName() + "\": " + error);
    return pixels_;
}

SpritePixels Sprite::Draw(std::string& error) const {
    World* w = World::Current();
    // With no current world the folder is empty, but drawing still goes ahead.
    const std::string dir = w ? ResourcesOf::Current().dir() : std::string();
    return sprite_raster::Draw(*this, dir, error);
}

const Sprite* FindSprite(const std::string& name) {
    if (name.empty() || !World::Current()) return nullptr;
    return ResourcesOf::Current().Load<Sprite>(name);
}

}  // namespace engine
