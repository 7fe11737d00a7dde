/*
 * Registers the text-style types and their fields by name with the engine's reflection, which ties
 * the names used in authored data to the members.
 */
#include "game/ui/text_settings_data.h"

#include "engine/core/reflect.h"

namespace game {

// The names stand in enumerator order, from 0 for none to 5 for b1. TextTypeName spells out the
// same list, so a new type has to be added in both places.
CS_ENUM(TextType, "none", "t1", "t2", "t3", "t4", "b1");

CS_ASSET(FontSettings) {
    r.Field("font", &FontSettings::font);
    r.Field("fontScaleSize", &FontSettings::fontScaleSize);
}

CS_RECORD(TextSettings) {
    r.Field("fontSettings", &TextSettings::fontSettings);
    r.Field("outline", &TextSettings::outline);
    r.Field("outlineEffectDistance", &TextSettings::outlineEffectDistance);
    r.Field("outlineEffectColor", &TextSettings::outlineEffectColor);
    r.Field("shadow", &TextSettings::shadow);
    r.Field("shadowEffectDistance", &TextSettings::shadowEffectDistance);
    r.Field("shadowEffectColor", &TextSettings::shadowEffectColor);
}

CS_ASSET(TextSettingsData) {
    r.Field("t1", &TextSettingsData::t1);
    r.Field("t2", &TextSettingsData::t2);
    r.Field("t3", &TextSettingsData::t3);
    r.Field("t4", &TextSettingsData::t4);
    r.Field("b1", &TextSettingsData::b1);
}

}  // namespace game
