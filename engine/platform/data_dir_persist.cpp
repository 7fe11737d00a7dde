// Persisting the data folder. In the browser the folder is an IndexedDB-backed file system
// (mounted by the page's start-up script) that only reaches storage when the page syncs it,
// so every change to it is synced right after the frame that made it.
#include "engine/platform/data_dir.h"

#if defined(__EMSCRIPTEN__)
#include <cstdint>
#include <emscripten.h>
#include <filesystem>
#include <string>
#include <system_error>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {

// Names, sizes and change times of every file under the folder, folded into one number.
std::uint64_t FolderStamp(const std::string& dir) {
    namespace fs = std::filesystem;
    std::uint64_t stamp = 1469598103934665603ull;
    auto mix = [&stamp](std::uint64_t v) { stamp = (stamp ^ v) * 1099511628211ull; };
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        mix(std::hash<std::string>{}(it->path().string()));
        mix(static_cast<std::uint64_t>(it->file_size(ec)));
        mix(static_cast<std::uint64_t>(it->last_write_time(ec).time_since_epoch().count()));
    }
    return stamp;
}

}  // namespace

void PersistDataDir() {
    static std::uint64_t synced = 0;
    const std::string dir = DataDir();
    if (dir.empty()) return;
    const std::uint64_t stamp = FolderStamp(dir);
    if (stamp == synced) return;
    synced = stamp;
    EM_ASM({
        if (Module["persistData"]) Module["persistData"]();
    });
}
#else
void PersistDataDir() {}
#endif

}  // namespace engine
