#pragma once
// An interface text label: text, font, size, best fit, alignment and colour.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Behaviour {
public:
    std::string text;
    std::string font;               ///< Resource name of a font; empty for the default font.
    int fontSize = 32;              ///< Pixels at the canvas reference resolution.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 60;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color{0.1f, 0.1f, 0.1f, 1};
    bool raycastTarget = false;
};

}  // namespace engine
