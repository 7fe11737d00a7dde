#pragma once
// Writes the level caption into the text label on its object once, at its first frame:
// "LEVEL 5", "LEVEL 4 COMPLETED!", "LEVEL 5 FAILED!", or the bare current or next number.

#include "engine/core/behaviour.h"

#include <cstdint>
#include <string>

namespace game {

class GetCurrentLevel : public engine::Behaviour {
public:
    /// Which caption to write; not the text-style enumeration.
    enum class TextType : int32_t {
        level = 0,
        levelCompleted = 1,
        levelFailed = 2,
        currentLevel = 3,
        nextLevel = 4
    };

    TextType textType = TextType::level;

    void Start();

    /// The caption for zero-based saved level `level` (the save counts completed levels).
    static std::string Caption(TextType type, int32_t level);
};

}  // namespace game
