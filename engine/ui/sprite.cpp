/*
 * Sprites are drawn on demand: pixels() calls Draw once and keeps the result, and Draw passes the
 * resources folder to sprite_raster, which does the painting. Draw itself stores nothing, so
 * calling it directly rasterises again.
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
    r.Field("shape", &Sprite::shape);
    r.Field("width", &Sprite::width);
    r.Field("height", &Sprite::height);
    r.Field("radius", &Sprite::radius);
    r.Field("ringWidth", &Sprite::ringWidth);
    r.Field("fillTop", &Sprite::fillTop);
    r.Field("fillBottom", &Sprite::fillBottom);
    r.Field("outlineWidth", &Sprite::outlineWidth);
    r.Field("outlineColor", &Sprite::outlineColor);
    r.Field("shadowSize", &Sprite::shadowSize);
    r.Field("shadowOffset", &Sprite::shadowOffset);
    r.Field("shadowColor", &Sprite::shadowColor);
    r.Field("icon", &Sprite::icon);
    r.Field("iconFont", &Sprite::iconFont);
    r.Field("iconColor", &Sprite::iconColor);
    r.Field("iconSize", &Sprite::iconSize);
    r.Field("iconOffset", &Sprite::iconOffset);
    r.Field("file", &Sprite::file);
    r.Field("border", &Sprite::border);
}

const SpritePixels& Sprite::pixels() const {
    if (drawn_) return pixels_;
    // Set before drawing, so a sprite that fails is neither redrawn nor logged again. Fields
    // changed after this point no longer affect what pixels() returns.
    drawn_ = true;
    std::string error;
    pixels_ = Draw(error);
    if (!error.empty()) Log::Error("sprite \"" + resourceName() + "\": " + error);
    return pixels_;
}

SpritePixels Sprite::Draw(std::string& error) const {
    World* w = World::Current();
    // Shapes need no folder, so a sprite can be drawn without a world.
    const std::string dir = w ? ResourcesOf::Current().dir() : std::string();
    return sprite_raster::Draw(*this, dir, error);
}

const Sprite* FindSprite(const std::string& name) {
    // Both tests come before the resources are asked, so an empty name gives null without a load.
    if (name.empty() || !World::Current()) return nullptr;
    return ResourcesOf::Current().Load<Sprite>(name);
}

}  // namespace engine
