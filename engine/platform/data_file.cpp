/*
 * Finds, sets aside and replaces a data file through plain POSIX calls that report failure by an
 * error text. ResolveDataFile walks a chain of symbolic links by hand, so each stop can be checked
 * before anything is touched. Its result is the path WriteDataFileAtomically expects, since a
 * rename onto a link would replace the link and not its target. MoveDataFileAside works on the
 * path as given and numbers the backup name until one is free.
 */
#include "engine/platform/data_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

std::string Directory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string out = real;
    std::free(real);
    return out;
}

// Both paths must be resolved already, as this compares text only. The added slash keeps "/a/bc"
// from counting as inside "/a/b". An empty path, which RealPath gives on failure, is inside
// nothing.
bool Inside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    if (folder == "/") return true;
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

std::string Stamp(std::time_t t) {
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) return "00000000T000000Z";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Uses lstat so that a dangling link counts as existing. Any failure but ENOENT counts too, so a
// name that cannot be checked is not overwritten.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

std::string MoveDataFileAside(const std::string& path, std::time_t now, std::string& error) {
    // A hard link claims the backup name atomically; where links are not possible (a
    // directory, some file systems) the name is checked first.
    const std::string base = path + ".broken-" + Stamp(now);
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (::link(path.c_str(), name.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return name;
            error = "cannot remove " + path + ": " + std::strerror(errno);
            return name;
        }
        // The errno from link is tested before Exists can change it. A taken name leads to the
        // next number; any other failure falls through to rename.
        if (errno == EEXIST || Exists(name)) continue;
        if (::rename(path.c_str(), name.c_str()) == 0) return name;
        error = "cannot move it to " + name + ": " + std::strerror(errno);
        return {};
    }
    error = "every backup name " + base + "-N is taken";
    return {};
}

std::string ResolveDataFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string at = path;
    // Stands when all 40 hops are used up, as with two links that point at each other.
    int why = ELOOP;
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                why = errno;
                break;
            }
            // Nothing there yet: the first save makes it, so it must be ours to make.
            const std::string folder = RealPath(Directory(path));
            const std::string targetFolder = RealPath(Directory(at));
            if (Inside(targetFolder, folder)) return at;
            error = path + " is a link to " + at + ", which does not exist and is outside " +
                    (folder.empty() ? Directory(path) : folder);
            return {};
        }
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISREG(st.st_mode)) return at;
            error = path + " is a link to " + at + ", which is " +
                    (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") +
                    "; the game leaves it as it is";
            return {};
        }
        // One byte more than the reported length, so a full buffer shows that the target was cut
        // off: for a length of 12, reading 13 bytes is refused. Some file systems report 0, hence
        // the PATH_MAX fallback.
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            why = n < 0 ? errno : ENAMETOOLONG;
            break;
        }
        const std::string next(target.data(), static_cast<std::size_t>(n));
        // A relative target counts from the folder of the link that holds it: "../b/save" read at
        // "/d/a/save" becomes "/d/a/../b/save".
        at = next[0] == '/' ? next : Directory(at) + "/" + next;
    }
    error = path + " is a link that cannot be followed: " + std::strerror(why);
    return {};
}

bool WriteDataFileAtomically(const std::string& path, std::string_view text, std::string& error) {
    // Made beside the target because rename cannot cross file systems.
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so the new name does not reach the disk ahead of its contents.
    ok = ok && ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno) + "; the previous file is unchanged";
        ::unlink(tmp.c_str());
    }
    return ok;
}

}  // namespace engine
