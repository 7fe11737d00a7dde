#pragma once
// The text-style asset: one style per styled text type, each naming a font choice and
// switching an outline and a drop shadow.

#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <string>

namespace game {

enum class TextType { none = 0, t1 = 1, t2 = 2, t3 = 3, t4 = 4, b1 = 5 };

/// A font choice: the font and a factor on each label's authored size.
class FontSettings : public engine::Asset {
public:
    std::string font;          ///< Font resource name; empty for the default font.
    float fontScaleSize = 1;
};

struct TextSettings {
    static constexpr bool kIsRecord = true;
    FontSettings* fontSettings = nullptr;  ///< Resource-owned.
    bool outline = false;
    engine::Vec2 outlineEffectDistance{2, 2};
    engine::Color outlineEffectColor{0, 0, 0, 1};
    bool shadow = false;
    engine::Vec2 shadowEffectDistance{0, -5};
    engine::Color shadowEffectColor{0, 0, 0, 1};
};

class TextSettingsData : public engine::Asset {
public:
    TextSettings t1, t2, t3, t4, b1;
};

}  // namespace game
