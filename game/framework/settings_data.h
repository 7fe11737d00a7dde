#pragma once
// The settings asset "SettingsData": build type, privacy texts, how the level scene loads,
// fade times and interface captions. Defaults apply when the asset or a field is missing.

#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <string>

namespace game {

class TextSettingsData;

enum class BuildType { release = 0, development = 1 };
enum class LoadingType { directly = 0, async = 1 };
enum class LoadingStyle { black = 0, loadingScreen = 1 };

class SettingsData : public engine::Asset {
public:
    // The four records are nested: the start-up sequence has a behaviour named OtherSettings.
    struct ReleaseSettings {
        static constexpr bool kIsRecord = true;
        BuildType buildType = BuildType::development;
        std::string privacyPolicyTitle;
        std::string privacyPolicyURL;
        std::string privacyPolicyDescription;
    };

    struct LoadSettings {
        static constexpr bool kIsRecord = true;
        bool loadSaveData = true;
        LoadingType loadingType = LoadingType::directly;
        LoadingStyle loadingStyle = LoadingStyle::black;
        engine::Color loadingColor{0, 0, 0, 1};
    };

    struct OtherSettings {
        static constexpr bool kIsRecord = true;
        bool haptics = true;
        float fadeTime = 0.375f;        ///< Seconds of every full-screen fade.
        float timeDistance = 0.5f;
        float imageFadeInTime = 0.25f;  ///< Seconds of image fade-ins.
    };

    struct UISettings {
        static constexpr bool kIsRecord = true;
        TextSettingsData* textStyles = nullptr;  ///< Resource-owned; lives as long as the world.
        std::string levelText = "LEVEL";
        bool includeCurrentLevel = false;
        std::string levelCompletedText = "COMPLETED!";
        std::string levelFailedText = "FAILED!";
    };

    ReleaseSettings releaseSettings;
    LoadSettings loadSettings;
    OtherSettings otherSettings;
    UISettings uiSettings;
};

}  // namespace game
