#include "game/ui/random_generator.h"

#include "engine/core/random.h"
#include "engine/core/reflect.h"

#include <cstring>

namespace game {

CS_TYPE(RandomGenerator) {}

std::string RandomGenerator::GenerateRandomKey() {
    const int count = static_cast<int>(std::strlen(glyphs));
    std::string key;
    key.reserve(keyLength);
    for (int i = 0; i < keyLength; ++i)
        key += glyphs[engine::Random::Range(0, count)];
    return key;
}

}  // namespace game
