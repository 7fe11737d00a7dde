/*
 * Describes SettingsData to the reflection layer by field name: three enums first, then the four
 * nested records, then the asset that holds one of each by value.
 */
#include "game/framework/settings_data.h"

#include "engine/core/reflect.h"
#include "game/framework/text_settings_data.h"

namespace game {

// Names stand in the order of the enumerators' values, so release is 0 and development is 1.
CS_ENUM(BuildType, "release", "development");
CS_ENUM(LoadingType, "directly", "async");
CS_ENUM(LoadingStyle, "black", "loadingScreen");

using S = SettingsData;

CS_RECORD_NAMED(S::ReleaseSettings, "ReleaseSettings") {
    CS_FIELD(buildType);
    CS_FIELD(privacyPolicyTitle);
    CS_FIELD(privacyPolicyURL);
    CS_FIELD(privacyPolicyDescription);
}

CS_RECORD_NAMED(S::LoadSettings, "LoadSettings") {
    CS_FIELD(loadSaveData);
    CS_FIELD(loadingType);
    CS_FIELD(loadingStyle);
    CS_FIELD(loadingColor);
}

CS_RECORD_NAMED(S::OtherSettings, "OtherSettings") {
    CS_FIELD(haptics);
    CS_FIELD(fadeTime);
    CS_FIELD(timeDistance);
    CS_FIELD(imageFadeInTime);
}

CS_RECORD_NAMED(S::UISettings, "UISettings") {
    // The header only forward-declares this pointer's type; text_settings_data.h, included above,
    // supplies the full definition.
    CS_FIELD(textStyles);
    CS_FIELD(levelText);
    CS_FIELD(includeCurrentLevel);
    CS_FIELD(levelCompletedText);
    CS_FIELD(levelFailedText);
}

CS_ASSET(SettingsData) {
    CS_FIELD(releaseSettings);
    CS_FIELD(loadSettings);
    CS_FIELD(otherSettings);
    CS_FIELD(uiSettings);
}

}  // namespace game
