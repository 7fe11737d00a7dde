/*
 * Keeps an exclusive flock for as long as one descriptor stays open, so that descriptor is the
 * whole state of the lock. Acquire opens the file, tries the lock without waiting, and on success
 * writes the process id for a later copy to read. A refused attempt reads that id back for its
 * message.
 */
#include "engine/platform/data_dir_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

#if defined(__EMSCRIPTEN__)
bool DataDirLock::Acquire(const std::string&, std::string&) { return true; }
#else
bool DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
    // An flock belongs to the open file, so a second open in this same process would be refused by
    // a lock still held here.
    Release();
    const std::string path = dataDir + "/" + kFileName;
    // No link is followed: the lock file is ours alone and never written through.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once because pread and close may change errno.
        const int why = errno;
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (why != EWOULDBLOCK) {
            error = "cannot lock " + path + ": " + std::strerror(why);
            return false;
        }
        std::string_view pid(text, n > 0 ? static_cast<size_t>(n) : 0);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
        const bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string_view::npos;
        error = "the data folder " + dataDir + " is in use by " +
                (digits ? "process " + std::string(pid) : std::string("another copy of the game")) +
                " (it holds " + path + "); quit that copy or use another --data-dir";
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so a shorter id leaves no old digits: "98" written over "12345" would leave
    // "45" behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the id; only the message of a second copy is poorer.
    }
    fd_ = fd;
    return true;
}
#endif

}  // namespace engine
