/*
 * Describes the game's settings to the reflection layer by pairing text names with C++ members.
 * Two-valued enums come first, then four nested groups, and last the asset that joins those groups
 * under its own field names.
 */
#include "game/framework/settings_data.h"

#include "engine/core/reflect.h"
#include "game/ui/text_settings_data.h"

namespace game {

// The quoted names are separate from the C++ identifiers, so renaming an enumerator leaves its
// text as it is.
CS_ENUM(BuildType, "release", "development");
CS_ENUM(LoadingType, "directly", "async");
CS_ENUM(LoadingStyle, "black", "loadingScreen");

using S = SettingsData;

// The type is spelled through the alias S, while the record name is passed separately without that
// qualifier.
CS_RECORD_NAMED(S::ReleaseSettings, "ReleaseSettings") {
    r.Field("buildType", &S::ReleaseSettings::buildType);
    r.Field("privacyPolicyTitle", &S::ReleaseSettings::privacyPolicyTitle);
    r.Field("privacyPolicyURL", &S::ReleaseSettings::privacyPolicyURL);
    r.Field("privacyPolicyDescription", &S::ReleaseSettings::privacyPolicyDescription);
}

CS_RECORD_NAMED(S::LoadSettings, "LoadSettings") {
    r.Field("loadSaveData", &S::LoadSettings::loadSaveData);
    r.Field("loadingType", &S::LoadSettings::loadingType);
    r.Field("loadingStyle", &S::LoadSettings::loadingStyle);
    r.Field("loadingColor", &S::LoadSettings::loadingColor);
}

CS_RECORD_NAMED(S::OtherSettings, "OtherSettings") {
    r.Field("haptics", &S::OtherSettings::haptics);
    r.Field("fadeTime", &S::OtherSettings::fadeTime);
    r.Field("timeDistance", &S::OtherSettings::timeDistance);
    r.Field("imageFadeInTime", &S::OtherSettings::imageFadeInTime);
}

CS_RECORD_NAMED(S::UISettings, "UISettings") {
    r.Field("textStyles", &S::UISettings::textStyles);
    r.Field("levelText", &S::UISettings::levelText);
    r.Field("includeCurrentLevel", &S::UISettings::includeCurrentLevel);
    r.Field("levelCompletedText", &S::UISettings::levelCompletedText);
    r.Field("levelFailedText", &S::UISettings::levelFailedText);
}

// The top level holds no plain values, just the four groups described above, each under a
// lower-case key such as "uiSettings".
CS_ASSET(SettingsData) {
    r.Field("releaseSettings", &S::releaseSettings);
    r.Field("loadSettings", &S::loadSettings);
    r.Field("otherSettings", &S::otherSettings);
    r.Field("uiSettings", &S::uiSettings);
}

}  // namespace game
