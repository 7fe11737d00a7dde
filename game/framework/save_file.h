#pragma once
// Reading and writing save.data safely: writes replace the file in one step, and a file that
// cannot be read is kept aside instead of being overwritten.

#include "game/framework/save_data.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>

namespace game {

/// Files larger than this are not save files and are treated as damaged. 4 MiB.
inline constexpr std::size_t kMaxSaveFileBytes = 4u << 20;

/// File-system steps of WriteSaveFile. The base class does the real thing; a test overrides a
/// step to make a write fail midway.
class SaveFileIo {
public:
    virtual ~SaveFileIo() = default;
    /// Writes all of `bytes` to the open descriptor; false (errno set) on failure.
    virtual bool Write(int fd, std::span<const std::uint8_t> bytes);
    /// Flushes the file's data to the device.
    virtual bool Sync(int fd);
    /// Moves `from` over `to` in one step.
    virtual bool Rename(const std::string& from, const std::string& to);
};

/// Seams for tests; the defaults are the real file system and clock.
struct SaveFileOptions {
    SaveFileIo* io = nullptr;            ///< nullptr: the real file system
    std::function<std::time_t()> clock;  ///< UTC time for backup names; empty: std::time
};

/// How ReadSaveFile went.
enum class SaveReadStatus {
    Loaded,      ///< the file held a SaveData record
    Missing,     ///< no file at the path
    Unreadable,  ///< a file (or other entry) is there but holds no readable record
};

/// Outcome of ReadSaveFile.
struct SaveReadResult {
    SaveReadStatus status = SaveReadStatus::Missing;
    SaveData data;      ///< the record read, or a default one
    std::string error;  ///< why the file is unreadable, naming the file
};

/// Reads the save file without changing anything on disk.
SaveReadResult ReadSaveFile(const std::string& path);

/// How LoadSaveFileDetailed went.
enum class SaveLoadStatus {
    Loaded,   ///< the record came from the file
    Missing,  ///< no file: a default record, nothing created
    Broken,   ///< unreadable: a default record; the file was moved to `backupPath`
    Refused,  ///< a link to a folder, device or a place outside: a default record, the link
              ///< and its target untouched, and WriteSaveFile refuses it too
};

/// Outcome of LoadSaveFileDetailed.
struct SaveLoadResult {
    SaveLoadStatus status = SaveLoadStatus::Missing;
    SaveData data;
    std::string error;       ///< why the file was unreadable
    std::string backupPath;  ///< where it went; empty if it could not be moved
};

/// Loads the record at `path`. A file that cannot be read as a SaveData record is moved to
/// "<path>.broken-<UTC yyyymmddThhmmssZ>" (with "-1", "-2"... if that name is taken; an earlier
/// backup is never replaced), an error line starting "SA: " names both files, and the default
/// record is returned. Never throws.
SaveLoadResult LoadSaveFileDetailed(const std::string& path, const SaveFileOptions& options = {});
/// LoadSaveFileDetailed, keeping only the record.
SaveData LoadSaveFile(const std::string& path, const SaveFileOptions& options = {});

/// Writes the record to a temporary file next to `path`, flushes it and renames it over `path`,
/// so an interrupted write leaves the previous file whole. A link at `path` is followed and
/// kept; the new file keeps the old one's mode. False (with an "SA: " error line)
/// if any step fails; the temporary file is then removed.
bool WriteSaveFile(const std::string& path, const SaveData& data,
                   const SaveFileOptions& options = {});

/// Removes "<path>.tmp-XXXXXX" files that a killed save left next to the save file (or its
/// link target); files another process is still writing are kept. Returns how many went.
int RemoveStaleSaveTemps(const std::string& path);

/// Path of the save file in a data directory: dataDir + "/save.data"; empty for an empty dir.
std::string SavePathIn(const std::string& dataDir);

}  // namespace game
