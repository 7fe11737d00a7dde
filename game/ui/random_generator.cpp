/*
 * Builds a key by drawing keyLength characters from glyphs one at a time; an inspector button
 * keeps the result in lastKey and logs it.
 */
#include "game/ui/random_generator.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "game/ui/inspector_attributes.h"

#include <cstring>

namespace game {

CS_TYPE(RandomGenerator) {
    CS_FIELD(generateButton);
    CS_FIELD(lastKey);
    r.Method("ShowRandomKey", &RandomGenerator::ShowRandomKey);
    // The button refers to its method by text, so renaming the method means changing this string
    // too.
    SetFieldAttribute("RandomGenerator", "generateButton", InspectorButtonAttribute("ShowRandomKey"));
    // Nothing to show until a key is drawn.
    SetFieldAttribute("RandomGenerator", "lastKey", ConditionalHideAttribute("lastKey", true));
}

void RandomGenerator::ShowRandomKey() {
    lastKey = GenerateRandomKey();
    engine::Log::Info("RandomGenerator: " + lastKey);
}

std::string RandomGenerator::GenerateRandomKey() {
    // 62 with the present glyphs; taken from the string, so adding a glyph needs no other change.
    const int count = static_cast<int>(std::strlen(glyphs));
    std::string key;
    key.reserve(keyLength);
    for (int i = 0; i < keyLength; ++i)
        key += glyphs[engine::Random::Range(0, count)];
    return key;
}

}  // namespace game
