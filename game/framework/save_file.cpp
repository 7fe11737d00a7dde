#include "game/framework/save_file.h"

#include "engine/core/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

// Reads at most `limit` + 1 bytes, so an oversized file is seen without reading all of it.
bool ReadAll(int fd, std::size_t limit, std::vector<std::uint8_t>& out) {
    std::uint8_t chunk[16384];
    while (out.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

std::string Stamp(std::time_t t) {
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) return "00000000T000000Z";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Moves `path` to a backup name that no file has yet. A hard link claims the name atomically;
// where links are not possible (a directory, some file systems) the name is checked first.
std::string MoveAside(const std::string& path, std::time_t now, std::string& error) {
    const std::string base = path + ".broken-" + Stamp(now);
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (::link(path.c_str(), name.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return name;
            error = "cannot remove " + path + ": " + ErrnoText();
            return name;
        }
        if (errno == EEXIST || Exists(name)) continue;
        if (::rename(path.c_str(), name.c_str()) == 0) return name;
        error = "cannot move it to " + name + ": " + ErrnoText();
        return {};
    }
    error = "every backup name " + base + "-N is taken";
    return {};
}

std::string Directory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here does not undo the write.
void SyncDirectory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        engine::Log::Warning("SA: could not flush folder " + dir + ": " + ErrnoText());
    }
}

}  // namespace

bool SaveFileIo::Write(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool SaveFileIo::Sync(int fd) { return ::fsync(fd) == 0; }

bool SaveFileIo::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

SaveReadResult ReadSaveFile(const std::string& path) {
    SaveReadResult result;
    if (path.empty()) {
        result.status = SaveReadStatus::Unreadable;
        result.error = "no save file path (no data folder)";
        return result;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.status = errno == ENOENT ? SaveReadStatus::Missing : SaveReadStatus::Unreadable;
        result.error = path + ": " + ErrnoText();
        return result;
    }
    result.status = SaveReadStatus::Unreadable;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = path + ": not a regular file";
        return result;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadAll(fd.Get(), kMaxSaveFileBytes, bytes)) {
        result.error = path + ": " + ErrnoText();
        return result;
    }
    if (bytes.size() > kMaxSaveFileBytes) {
        result.error = path + ": larger than " + std::to_string(kMaxSaveFileBytes) + " bytes";
        return result;
    }
    std::string error;
    if (!DeserializeSaveData(bytes, result.data, error)) {
        result.error = path + ": " + error;
        return result;
    }
    result.status = SaveReadStatus::Loaded;
    return result;
}

SaveLoadResult LoadSaveFileDetailed(const std::string& path, const SaveFileOptions& options) {
    SaveReadResult read = ReadSaveFile(path);
    SaveLoadResult result;
    result.error = read.error;
    if (read.status == SaveReadStatus::Loaded) {
        result.status = SaveLoadStatus::Loaded;
        result.data = std::move(read.data);
        return result;
    }
    if (read.status == SaveReadStatus::Missing) return result;
    result.status = SaveLoadStatus::Broken;
    if (path.empty()) {
        engine::Log::Error("SA: " + read.error + "; starting from a new record");
        return result;
    }
    const std::time_t now = options.clock ? options.clock() : std::time(nullptr);
    std::string moveError;
    result.backupPath = MoveAside(path, now, moveError);
    if (result.backupPath.empty()) {
        engine::Log::Error("SA: save file " + path + " cannot be read (" + read.error +
                           ") and was not moved aside (" + moveError +
                           "); starting from a new record");
        return result;
    }
    engine::Log::Error("SA: save file " + path + " cannot be read (" + read.error +
                       "); moved it to " + result.backupPath + ", starting from a new record");
    if (!moveError.empty()) engine::Log::Error("SA: " + moveError);
    return result;
}

SaveData LoadSaveFile(const std::string& path, const SaveFileOptions& options) {
    return LoadSaveFileDetailed(path, options).data;
}

bool WriteSaveFile(const std::string& path, const SaveData& data, const SaveFileOptions& options) {
    static SaveFileIo realIo;
    SaveFileIo& io = options.io != nullptr ? *options.io : realIo;
    if (path.empty()) {
        engine::Log::Error("SA: cannot write the save file: no data folder");
        return false;
    }
    const std::vector<std::uint8_t> bytes = SerializeSaveData(data);
    std::vector<char> tmp(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    tmp.insert(tmp.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        engine::Log::Error("SA: cannot write save file " + path + ": cannot create a file in " +
                           Directory(path) + ": " + ErrnoText());
        return false;
    }
    const std::string tmpPath(tmp.data());
    const char* step = nullptr;
    if (!io.Write(fd.Get(), bytes)) {
        step = "writing";
    } else if (!io.Sync(fd.Get())) {
        step = "flushing";
    } else if (!fd.Close()) {
        step = "closing";
    } else if (!io.Rename(tmpPath, path)) {
        step = "replacing the old file";
    }
    if (step != nullptr) {
        const std::string why = ErrnoText();
        fd.Close();
        ::unlink(tmpPath.c_str());
        engine::Log::Error("SA: cannot write save file " + path + " (" + step + " " + tmpPath +
                           ": " + why + "); the previous file is unchanged");
        return false;
    }
    SyncDirectory(Directory(path));
    return true;
}

std::string SavePathIn(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    return dataDir + "/save.data";
}

}  // namespace game
