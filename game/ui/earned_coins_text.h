#pragma once
// Writes the coins earned in this level ("+1,250") into the text label on its object when
// it first shows, for the win panel.

#include "engine/core/behaviour.h"

#include <cstdint>
#include <string>

namespace game {

class EarnedCoinsText : public engine::Behaviour {
public:
    std::string prefix = "+";  ///< Before the number.

    void OnEnable();

    /// Digits grouped by thousands with commas: 1234567 gives "1,234,567".
    static std::string Grouped(int64_t value);
};

}  // namespace game
