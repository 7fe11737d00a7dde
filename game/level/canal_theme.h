#pragma once
// What each canal theme looks like: the colours of its land, bank path and walls, and the
// props that line its banks (small ones by the water, big ones further back).

#include "engine/core/math.h"
#include "game/level/canal.h"

#include <span>

namespace game {

/// One kind of prop: a model, the radius it keeps clear on the ground, and how often it is
/// picked against the others of its row. A tinted kind takes one of the theme's tints.
struct CanalPropKind {
    const char* model;
    float radius;
    float weight;
    bool tinted = false;
};

struct CanalLook {
    engine::Color land;
    engine::Color path;
    engine::Color wall;
    engine::Color coping;
    float pathWidth;                       ///< Metres of path along each bank; 0 for none.
    std::span<const CanalPropKind> near;   ///< By the water, every few metres.
    std::span<const CanalPropKind> far;    ///< Further back: buildings, trees, cranes.
    std::span<const engine::Color> tints;  ///< For tinted kinds.
};

const CanalLook& LookOf(CanalTheme theme);

}  // namespace game
