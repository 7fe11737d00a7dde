#pragma once
// Keeps the oil of the level in play across a quit: how far each present slick was pumped
// and the oil on board, in the side file of game/framework/oil_progress_file.h. The level's
// registry (LevelSettings) calls these through the keeper they set at program start.

#include "engine/core/handle.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

/// Gives the present slicks of `trashes` (the level's registry) and the ship the state kept
/// for the saved level; a file of another level or registry is ignored.
void RestoreOilProgress(const std::vector<engine::Ref<engine::Object>>& trashes);
/// Writes the state of the present slicks of `trashes` and the oil on board; after a win
/// (`won`) nothing is kept for the next level.
void SaveOilProgress(const std::vector<engine::Ref<engine::Object>>& trashes, bool won);

}  // namespace game
