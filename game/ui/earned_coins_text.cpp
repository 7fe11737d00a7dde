/*
 * Formats the level's coin total each time the component is enabled, using 0 when there is no
 * settings object and leaving everything alone when its object has no text label.
 */
#include "game/ui/earned_coins_text.h"

#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/level/global_settings.h"

namespace game {

CS_TYPE(EarnedCoinsText) { CS_FIELD(prefix); }

std::string EarnedCoinsText::Grouped(int64_t value) {
    const bool negative = value < 0;
    // In unsigned: the negation of the smallest value does not fit a signed 64-bit integer.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1250 gets one before its
        // 2. The first digit never gets one, so 123 stays plain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void EarnedCoinsText::OnEnable() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    const GlobalSettings* g = GlobalSettings::scr.get();
    text->text = prefix + Grouped(g ? g->coinsEarned : 0);
}

}  // namespace game
