#pragma once
// The kinds of haptic feedback the game asks for (SA::HapticTypes names them too).

namespace game {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

}  // namespace game
