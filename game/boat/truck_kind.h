#pragma once
// The kinds of truck by the sell stations. A ship kind names the truck its cargo is sold to
// (ship_kinds.h); the truck manager shows and sends off the trucks.

#include <cstdint>

namespace game {

/// Indexes the truck manager's truckList: Collect and Magnet sell to Garbage, OilPumper to
/// Oil, Saw to Woodchips.
enum class TruckKind : int32_t { Garbage = 0, Oil = 1, Woodchips = 2 };

}  // namespace game
