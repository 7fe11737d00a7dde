#pragma once
// Files the program writes on request (--record, --dump-scene, --screenshot and their
// per-frame files) must never be the player's own files: the save, its temporary and broken
// copies, the preferences, the oil side file or the lock of the data folder in use.

#include "app/options.h"

#include <string>

namespace app {

/// False with `error` naming the option and the file when an output option would write one
/// of the data folder's own files (also through a link or a second name of the same file).
bool CheckOutputPaths(const Options& options, const std::string& dataDir, std::string& error);

}  // namespace app
