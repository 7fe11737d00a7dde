#pragma once
// The persistent data folder: where the save file lives between runs.

#include <string>

namespace engine {

/// Replaces the platform's folder with `dir` (from --data-dir); an empty string restores it.
/// Lasts for the rest of the run; call before the first DataDir().
void SetDataDirOverride(const std::string& dir);

/// The persistent data folder without a trailing slash, created if missing: the override, or
/// the platform's per-user folder for CanalSweep (SDL's pref path). Empty, with an error
/// logged, when there is none or it cannot be created.
std::string DataDir();

/// Makes what was written to the data folder survive the program. On desktop files are on
/// disk already and this does nothing; in the browser the folder lives in memory and is
/// copied to the page's persistent storage (IndexedDB) whenever a file in it changed since
/// the last call. Cheap enough to call every frame.
void PersistDataDir();

}  // namespace engine
