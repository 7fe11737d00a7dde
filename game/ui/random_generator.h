#pragma once
// Random keys of letters and digits, drawn with the engine's random generator.

#include "engine/core/behaviour.h"

#include <string>

namespace game {

class RandomGenerator : public engine::Behaviour {
public:
    static constexpr const char* glyphs =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int keyLength = 16;

    /// keyLength characters, each uniform over glyphs.
    static std::string GenerateRandomKey();

    /// Inspector button: draws a key into `lastKey` and the log, for a developer who needs one.
    bool generateButton = false;
    std::string lastKey;  ///< The key drawn last by the button.
    void ShowRandomKey();
};

}  // namespace game
