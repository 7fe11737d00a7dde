#pragma once
// One running copy of the game per data folder: a second copy would overwrite the first
// one's progress with its own at quit. The lock is an flock on "canalsweep.lock" in the
// folder, which the system drops when its holder ends however it ends, so a killed copy never
// blocks the next; the file holds the holder's process id to name it. The browser has one
// page per storage and no flock; there the lock always succeeds.

#include <string>

namespace engine {

class DataDirLock {
public:
    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    /// Takes the folder's lock for as long as this object lives. False with `error` naming
    /// the process that holds it (or why the lock file cannot be made).
    bool Acquire(const std::string& dataDir, std::string& error);
    void Release();

    /// The lock file's name inside the data folder.
    static constexpr const char* kFileName = "canalsweep.lock";

private:
    int fd_ = -1;
};

}  // namespace engine
