#pragma once
// What every navigation backend shares: the checks of a build input (so that each gives the
// same reasons for refusing one) and the path length.

#include "engine/kits/nav_mesh.h"

#include <string>

namespace engine {

/// Cells per side of a navigation build grid, at most.
inline constexpr int kMaxNavGridSide = 4096;

/// False, with the reason in `error`, for an empty, non-finite or degenerate input.
bool CheckNavMeshInput(const NavMeshBuildInput& in, std::string& error);

/// False, with the reason in `error`, when a grid of `cellsX` x `cellsZ` cells (unrounded)
/// or the agent's radius in cells is larger than kMaxNavGridSide.
bool CheckNavGridSize(const NavMeshBuildInput& in, double cellsX, double cellsZ,
                      std::string& error);

}  // namespace engine
