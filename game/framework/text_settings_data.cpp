/*
 * Describes the text styles for reflection: TextSettingsData holds five TextSettings by value,
 * each pointing to a FontSettings asset.
 */
#include "game/framework/text_settings_data.h"

#include "engine/core/reflect.h"

namespace game {

// Names follow values 0 to 5; none has no matching field in TextSettingsData.
CS_ENUM(TextType, "none", "t1", "t2", "t3", "t4", "b1");

CS_ASSET(FontSettings) {
    CS_FIELD(font);
    CS_FIELD(fontScaleSize);
}

CS_RECORD(TextSettings) {
    CS_FIELD(fontSettings);
    CS_FIELD(outline);
    CS_FIELD(outlineEffectDistance);
    CS_FIELD(outlineEffectColor);
    CS_FIELD(shadow);
    CS_FIELD(shadowEffectDistance);
    CS_FIELD(shadowEffectColor);
}

CS_ASSET(TextSettingsData) {
    CS_FIELD(t1);
    CS_FIELD(t2);
    CS_FIELD(t3);
    CS_FIELD(t4);
    CS_FIELD(b1);
}

}  // namespace game
