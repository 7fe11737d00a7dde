#pragma once
// Small player choices that outlive a run (sound, music and vibration on or off): integer
// values by key in "prefs.json" of the persistent data folder, next to the save file but
// apart from it. Read at first use; written whole on every change through a temporary file
// that is flushed and renamed over the old one, so a crash leaves the old or the new file.
// A file that cannot be read is kept as "prefs.json.broken-<stamp>" and replaced by the
// defaults, with one log line naming both. A link is followed only as the save file's is
// (engine/platform/data_file.h); a FIFO, folder or device is left alone and nothing is written.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::PlayerPrefs {

/// The stored value, or `fallback` when the key is unknown or the file unreadable.
int32_t GetInt(std::string_view key, int32_t fallback = 0);
/// Stores a value and writes the file. False (with an error in the log) when the key is not
/// a plain name of letters, digits, '_' and '.' or the file cannot be written; the value
/// still holds for this run.
bool SetInt(std::string_view key, int32_t value);
bool HasKey(std::string_view key);
/// Forgets what was read, so the next call reads the file again. A change of data folder
/// is noticed without it.
void Reload();
/// The file's path in the current data folder.
std::string FilePath();

}  // namespace engine::PlayerPrefs
