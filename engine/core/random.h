#pragma once
// Seedable random numbers for game code (one generator per world).

#include "engine/core/math.h"

#include <cstdint>

namespace engine::Random {

void InitState(uint64_t seed);
/// Uniform in [0, 1].
float value();
/// Uniform float in [min, max].
float Range(float min, float max);
/// Uniform integer in [min, max); min when max <= min.
int Range(int min, int max);
Vec3 insideUnitSphere();
Vec2 insideUnitCircle();

}  // namespace engine::Random
