#pragma once
// Values a save file can hold but play never produces, and that the game cannot use: a level
// below zero, a cargo capacity below the ship's starting one, an upgrade level outside 0..10.

#include "game/framework/save_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// Highest upgrade level of a ship part; the shop shows it as maxed.
inline constexpr std::int32_t kMaxUpgradeLevel = 10;

/// Moves every unusable field of `data` to the nearest value the game can use and returns one
/// line per change: "rangeCollect is 2147483647, above 10; using 10".
std::vector<std::string> ClampToPlayable(SaveData& data);

}  // namespace game
