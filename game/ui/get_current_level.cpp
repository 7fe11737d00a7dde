/*
 * Builds a level caption from the saved level number and the words in the game settings, and
 * writes it once into the text component on the same object. Start passes the authored caption
 * kind and the saved level to the static Caption, which touches no component.
 */
#include "game/ui/get_current_level.h"

#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"

namespace game {

CS_ENUM(GetCurrentLevel::TextType, "level", "levelCompleted", "levelFailed", "currentLevel",
        "nextLevel");

std::string GetCurrentLevel::Caption(TextType type, int32_t level) {
    static const SettingsData kDefaults;
    // Without loaded settings the caption falls back to the default words.
    const SettingsData* settings = SA::State().settings;
    const SettingsData::UISettings& ui = (settings ? *settings : kDefaults).uiSettings;
    // 64-bit sums: the largest saved level still shows its successor instead of wrapping.
    const int64_t current = int64_t{level} + 1;
    switch (type) {
        case TextType::level: return ui.levelText + " " + std::to_string(current);
        case TextType::levelCompleted:
            // The win has already advanced the saved level.
            return ui.levelText + " " + std::to_string(level) + " " + ui.levelCompletedText;
        case TextType::levelFailed:
            return ui.levelText + " " + std::to_string(current) + " " + ui.levelFailedText;
        case TextType::currentLevel: return std::to_string(current);
        // Widened before the addition, as above. With saved level 4, level shows 5, levelCompleted
        // 4 and nextLevel 6.
        case TextType::nextLevel: return std::to_string(int64_t{level} + 2);
    }
    // Reached only by a value outside the enumeration, which gives an empty caption.
    return {};
}

void GetCurrentLevel::Start() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    text->text = Caption(textType, SA::GetLevel());
}

CS_TYPE(GetCurrentLevel) { CS_FIELD(textType); }

}  // namespace game
