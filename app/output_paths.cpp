/*
 * Compares the path of each file the run was asked to write with the files the game keeps in its
 * data folder, and refuses the run on the first match. Paths are compared by resolved name and
 * then by file identity, so another spelling or a link is caught as well.
 */
#include "app/output_paths.h"

#include "engine/core/scene_dump.h"
#include "engine/platform/data_dir_lock.h"
#include "engine/platform/data_file.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

namespace app {

namespace {

namespace fs = std::filesystem;

/// A file of the data folder: its folder (links resolved) and its name.
struct OwnFile {
    fs::path folder;
    std::string name;
};

// Unlike plain canonical, weakly_canonical accepts a path whose last parts do not exist yet, which
// is usual for an output file. On an error the path is only tidied as text.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : c;
}

std::vector<OwnFile> OwnFiles(const std::string& dataDir) {
    std::vector<OwnFile> own;
    // Each name can give two entries: its place in the data folder and, when it is a link, the
    // file the link leads to.
    for (const char* name : {"save.data", "prefs.json", "oil.json", engine::DataDirLock::kFileName}) {
        const std::string path = dataDir + "/" + name;
        own.push_back({Canonical(dataDir), name});
        // Where a link of the player's leads is the file itself.
        std::string error;
        const std::string real = engine::ResolveDataFile(path, error);
        if (!real.empty() && real != path) {
            const fs::path r = Canonical(real);
            own.push_back({r.parent_path(), r.filename().string()});
        }
    }
    return own;
}

bool IsOwn(const fs::path& file, const OwnFile& own) {
    if (file.parent_path() != own.folder) return false;
    const std::string name = file.filename().string();
    if (name == own.name) return true;
    // Matches by prefix, so "save.data.tmp-7" counts as the game's own, while "save.data.bak" does
    // not.
    for (const char* copy : {".tmp-", ".broken-"})
        if (name.rfind(own.name + copy, 0) == 0) return true;
    return false;
}

// Equal device and inode numbers mean one file under two names, such as a hard link, which no path
// comparison shows. False when either file does not exist.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

bool CheckOutputPaths(const Options& o, const std::string& dataDir, std::string& error) {
    std::vector<std::pair<std::string, std::string>> outputs;  // option, path
    if (!o.recordFile.empty()) outputs.emplace_back("--record", o.recordFile);
    if (!o.dumpScene.empty()) outputs.emplace_back("--dump-scene", o.dumpScene);
    if (!o.screenshot.empty()) outputs.emplace_back("--screenshot", o.screenshot);
    // ParseOptions has made sure that dumpScene is set when dumpAt has entries, so there is a name
    // to derive from.
    for (int64_t f : o.dumpAt)
        outputs.emplace_back("--dump-at", engine::DumpPathAtFrame(o.dumpScene, f));
    for (int64_t f : o.screenshotAt)
        outputs.emplace_back("--screenshot-at", engine::DumpPathAtFrame(o.screenshot, f));
    const std::vector<OwnFile> own = OwnFiles(dataDir);
    for (const auto& [option, path] : outputs) {
        const fs::path file = Canonical(path);
        for (const OwnFile& f : own) {
            const std::string ownPath = (f.folder / f.name).string();
            if (!IsOwn(file, f) && !SameFile(path, ownPath)) continue;
            error = option + " " + path + ": refused, it would overwrite the game's own " +
                    f.name + " (or a copy of it) in " + f.folder.string() +
                    "; write it somewhere else";
            return false;
        }
    }
    return true;
}

}  // namespace app
