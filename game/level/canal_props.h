#pragma once
// Where a canal's theme props stand: rows along each bank on the land side, small props near
// the water and big ones further back, picked and spaced by a seeded random sequence so a
// level always looks the same. A prop's whole footprint stays on land, off every keep-clear
// box and off the other props.

#include "engine/core/math.h"
#include "game/level/canal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct CanalProp {
    std::string model;
    engine::Vec2 at{0, 0};  ///< Centre on the ground (x, z), the canal's local space.
    float yaw = 0;          ///< Degrees; the model's front faces the water.
    float radius = 0;       ///< Ground it keeps clear, metres.
    engine::Color colour{1, 1, 1, 1};
};

/// A box (x, z) props keep off.
struct CanalClearBox {
    engine::Vec2 centre{0, 0};
    engine::Vec2 size{0, 0};
};

std::vector<CanalProp> PlaceCanalProps(const std::vector<CanalBox>& water,
                                       const std::vector<CanalBox>& islands, CanalTheme theme,
                                       std::uint64_t seed,
                                       const std::vector<CanalClearBox>& keepClear);

/// True when the circle lies on land: not on water, at least `gap` metres from it.
bool CanalCircleOnLand(const std::vector<CanalBox>& water, const std::vector<CanalBox>& islands,
                       engine::Vec2 centre, float radius, float gap);

}  // namespace game
