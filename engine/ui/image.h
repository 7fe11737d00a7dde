#pragma once
// An interface image: colour, sprite, fill amount and whether it catches pointer input.
// Laid out by its object's RectTransform; drawn by the renderer when there is one.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
enum class ImageType { Simple = 0, Filled = 1 };

class Image : public Behaviour {
public:
    Color color;                    ///< Tint and alpha; default opaque white.
    std::string sprite;             ///< Resource name of a sprite, empty for a plain rectangle.
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;           ///< 0..1, used when type is Filled.
    bool raycastTarget = true;      ///< Catches pointer input (blocks what lies under it).
};

}  // namespace engine
