/*
 * Looks up the style for the label's TextType in the shared settings, writes its font and scaled
 * size into the Text on the same object, then sets up a NicerShadow and an Outline from that
 * style. The size is worked out from realFontSize on every run, not from the text's current size,
 * so Init can run again on each enable without the scaling compounding. A missing style, font
 * settings or font ends the run early, with the label at its authored size and the effects
 * untouched.
 */
#include "game/ui/text_script.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"
#include "game/ui/nicer_shadow.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Null means either that there is no settings asset or that the type has no style; Init logs it
// unless the type is none.
const TextSettings* StyleFor(TextType type) {
    const TextSettingsData* data = SA::State().textSettings;
    if (!data) return nullptr;
    switch (type) {
        case TextType::t1: return &data->t1;
        case TextType::t2: return &data->t2;
        case TextType::t3: return &data->t3;
        case TextType::t4: return &data->t4;
        case TextType::b1: return &data->b1;
        default: return nullptr;
    }
}

// Truncates toward zero, within the sizes a label accepts.
int ScaledSize(float scale, int size) {
    const double v = static_cast<double>(scale) * size;
    // A NaN would pass through clamp, and casting it to int is undefined, so a non-finite scale
    // leaves the size unscaled. Otherwise 1.5 times 25 is 37.5 and gives 37, and a scale of 0
    // gives 1.
    if (!std::isfinite(v)) return size;
    return static_cast<int>(std::clamp(std::trunc(v), 1.0, 1000.0));
}

}  // namespace

std::string TextTypeName(TextType type) {
    switch (type) {
        case TextType::none: return "none";
        case TextType::t1: return "t1";
        case TextType::t2: return "t2";
        case TextType::t3: return "t3";
        case TextType::t4: return "t4";
        case TextType::b1: return "b1";
    }
    return std::to_string(static_cast<int>(type));
}

void TextScript::Init() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    text->fontSize = realFontSize;
    text->SetVerticesDirty();
    const TextSettings* style = StyleFor(textType);
    if (!style) {
        if (textType != TextType::none) engine::Log::Error("TextSettings null");
        return;
    }
    const std::string name = TextTypeName(textType);
    if (!style->fontSettings) {
        // An empty slot in the asset reads as a style without font settings.
        engine::Log::Error("textSettings " + name + " FontSettings null");
        return;
    }
    if (style->fontSettings->font.empty()) {
        engine::Log::Error("textSettings " + name + " FontSettings Font null");
        return;
    }
    text->font = style->fontSettings->font;
    text->fontSize = ScaledSize(style->fontSettings->fontScaleSize, realFontSize);
    // This type takes only font and size; a shadow or outline already on the object keeps its
    // state.
    if (textType == TextType::b1) return;

    // With best fit on, the size in use can differ from fontSize, and the effects must suit the
    // size in use. At 54 the scale is 54 / 36 = 1.5, so an offset of 2 becomes 3.
    const float used = static_cast<float>(text->resizeTextForBestFit
                                              ? text->fontSizeUsedForBestFit()
                                              : text->fontSize);
    const float scale = used / kReferenceSize;

    // An existing component is reused, so repeated runs do not stack effects. A style without a
    // shadow still gets the component, disabled; the outline works the same way.
    NicerShadow* shadow = GetComponent<NicerShadow>();
    if (!shadow) shadow = gameObject().AddComponent<NicerShadow>();
    shadow->SetEnabled(style->shadow);
    shadow->SetEffectDistance(style->shadowEffectDistance * scale);
    shadow->SetEffectColor(style->shadowEffectColor);

    engine::Outline* outline = GetComponent<engine::Outline>();
    if (!outline) outline = gameObject().AddComponent<engine::Outline>();
    outline->SetEnabled(style->outline);
    outline->effectDistance = style->outlineEffectDistance * scale;
    outline->effectColor = style->outlineEffectColor;
    text->SetVerticesDirty();
}

CS_TYPE(TextScript) {
    CS_FIELD(realFontSize);
    CS_FIELD(textType);
    r.Method("Init", &TextScript::Init);
}

}  // namespace game
