/*
 * Loads and saves the player's record so that a failed save leaves the earlier file in place.
 * Loading resolves a link, reads and decodes the bytes, and tries to move an unusable file aside,
 * returning a default record in its stead. Saving writes a temporary file in the same folder,
 * flushes it and renames it over the real one. The temporary's name pattern and its lock tie
 * saving to the clean-up, which deletes leftovers that no live process has locked. Writing,
 * flushing and renaming go through a SaveFileIo that callers can replace.
 */
#include "game/framework/save_file.h"

#include "engine/core/log.h"
#include "engine/core/user_file.h"
#include "engine/platform/data_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
    // Forgets the descriptor even when close fails, so the destructor cannot close a number that
    // has since been reused. A second call returns true.
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

// "/data/save.data" gives "/data" and a bare name gives ".". A slash at position 0 needs its own
// case because substr would return an empty string.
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

constexpr char kTempInfix[] = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // what mkostemp fills in

// True for "<base>.tmp-XXXXXX" as WriteSaveFile names its temporary files.
bool IsOurTempName(const std::string& name, const std::string& base) {
    const std::string prefix = base + kTempInfix;
    // For the base save.data the prefix has 14 characters, so only 20-character names go on, such
    // as save.data.tmp-a1B2c3.
    if (name.size() != prefix.size() + kTempRandomChars || name.rfind(prefix, 0) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace

bool SaveFileIo::Write(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // write may take only part: after 60 of 100 bytes the span holds the last 40. An
        // interrupted call is retried, while a result of 0 counts as failure so that the loop
        // cannot spin.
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
    std::string text;
    switch (engine::ReadUserFile(path, kMaxSaveFileBytes, text, result.error)) {
        case engine::UserFileStatus::Missing: result.status = SaveReadStatus::Missing; return result;
        case engine::UserFileStatus::Refused: result.status = SaveReadStatus::Unreadable; return result;
        case engine::UserFileStatus::Ok: break;
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!DeserializeSaveData(std::span(bytes, text.size()), result.data, error)) {
        result.status = SaveReadStatus::Unreadable;
        result.error = path + ": " + error;
        return result;
    }
    result.status = SaveReadStatus::Loaded;
    return result;
}

SaveLoadResult LoadSaveFileDetailed(const std::string& linkPath, const SaveFileOptions& options) {
    // A damaged file behind a link is moved aside where it is; the link stays for the next save.
    SaveLoadResult result;
    std::string linkError;
    // An empty path skips resolving and goes on to ReadSaveFile, which reports it as having no
    // data folder.
    const std::string path = linkPath.empty() ? linkPath : engine::ResolveDataFile(linkPath, linkError);
    if (!linkPath.empty() && path.empty()) {
        // The file is left untouched. WriteSaveFile resolves the same path, so it also gives up
        // while the link cannot be followed.
        result.status = SaveLoadStatus::Refused;
        result.error = linkError;
        engine::Log::Error("SA: save file " + linkError + "; starting from a new record that "
                           "will not be saved");
        return result;
    }
    SaveReadResult read = ReadSaveFile(path);
    result.error = read.error;
    // The data is taken over only here, so the other outcomes return the default record.
    if (read.status == SaveReadStatus::Loaded) {
        result.status = SaveLoadStatus::Loaded;
        result.data = std::move(read.data);
        return result;
    }
    // Having no file is normal on a first start, so nothing is logged and the status keeps its
    // initial value.
    if (read.status == SaveReadStatus::Missing) return result;
    result.status = SaveLoadStatus::Broken;
    if (path.empty()) {
        engine::Log::Error("SA: " + read.error + "; starting from a new record");
        return result;
    }
    const std::time_t now = options.clock ? options.clock() : std::time(nullptr);
    std::string moveError;
    result.backupPath = engine::MoveDataFileAside(path, now, moveError);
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

bool WriteSaveFile(const std::string& linkPath, const SaveData& data,
                   const SaveFileOptions& options) {
    static SaveFileIo realIo;
    SaveFileIo& io = options.io != nullptr ? *options.io : realIo;
    if (linkPath.empty()) {
        engine::Log::Error("SA: cannot write the save file: no data folder");
        return false;
    }
    std::string linkError;
    // The rename must replace the link's target; renaming onto the link itself would turn it into
    // a plain file.
    const std::string path = engine::ResolveDataFile(linkPath, linkError);
    if (path.empty()) {
        engine::Log::Error("SA: cannot write the save file: " + linkError);
        return false;
    }
    const std::vector<std::uint8_t> bytes = SerializeSaveData(data);
    std::vector<char> tmp(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    // mkostemp fills in the X characters in place, so it needs a writable, zero-terminated buffer.
    // Using the same folder keeps the later rename within one file system.
    tmp.insert(tmp.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        engine::Log::Error("SA: cannot write save file " + path + ": cannot create a file in " +
                           Directory(path) + ": " + ErrnoText());
        return false;
    }
    const std::string tmpPath(tmp.data());
    // The lock tells RemoveStaleSaveTemps that this file is still being written; it ends with
    // the descriptor, also when the process is killed.
    static_cast<void>(::flock(fd.Get(), LOCK_EX | LOCK_NB));
    struct stat old {};
    // mkostemp creates the file with mode 0600; an existing save passes on its own bits, for
    // example 0100640 & 07777 = 0640. A first save keeps 0600.
    const bool hadFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Each step below runs only if those before it succeeded. Flushing must precede the rename, or
    // a power cut could leave the real name on incomplete data. The close is checked because some
    // file systems report write errors only there.
    const char* step = nullptr;
    if (hadFile && ::fchmod(fd.Get(), old.st_mode & 07777) != 0) {
        step = "giving the mode of the old file to";
    } else if (!io.Write(fd.Get(), bytes)) {
        step = "writing";
    } else if (!io.Sync(fd.Get())) {
        step = "flushing";
    } else if (!fd.Close()) {
        step = "closing";
    } else if (!io.Rename(tmpPath, path)) {
        step = "replacing the old file";
    }
    if (step != nullptr) {
        // Read before Close and unlink, which can overwrite errno.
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

int RemoveStaleSaveTemps(const std::string& linkPath) {
    if (linkPath.empty()) return 0;
    std::string linkError;
    const std::string path = engine::ResolveDataFile(linkPath, linkError);
    if (path.empty()) return 0;
    const std::string dir = Directory(path);
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsOurTempName(name, base)) continue;
        const std::string file = dir + "/" + name;
        // O_NONBLOCK keeps a FIFO with a matching name from hanging the open, and O_NOFOLLOW
        // refuses a symbolic link. fstat then examines the very file that was opened.
        Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A writer that is still alive holds its lock: leave its file alone.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::unlink(file.c_str()) == 0) {
            ++removed;
            engine::Log::Info("SA: removed " + file + ", left by a save that did not finish");
        } else {
            engine::Log::Warning("SA: cannot remove " + file + ": " + ErrnoText());
        }
    }
    ::closedir(d);
    return removed;
}

// An empty folder stays empty, which the functions above take as having no data folder, instead of
// becoming /save.data at the file system root.
std::string SavePathIn(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    return dataDir + "/save.data";
}

}  // namespace game
