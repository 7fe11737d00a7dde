/*
 * Picks the data folder: an override is created on demand and checked, otherwise SDL supplies the
 * per-user path.
 */
#include "engine/platform/data_dir.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string& Override() {
    static std::string dir;
    return dir;
}

// Stops at one character so that the root "/" survives; "saves//" becomes "saves".
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

std::string PrefPath() {
    char* path = SDL_GetPrefPath("CanalSweep", "CanalSweep");
    if (path == nullptr) {
        Log::Error(std::string("data folder: no per-user folder: ") + SDL_GetError());
        return {};
    }
    std::string dir = path;
    // SDL allocated the path, so it is copied first and then released with SDL's own function.
    SDL_free(path);
    return WithoutTrailingSlash(std::move(dir));
}

}  // namespace

void SetDataDirOverride(const std::string& dir) { Override() = WithoutTrailingSlash(dir); }

std::string DataDir() {
    if (Override().empty()) return PrefPath();
    const std::string& dir = Override();
    std::error_code ec;
    // Returns false for a folder that already exists, so the error code is tested instead.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Log::Error("data folder: cannot create " + dir + ": " +
                   (ec ? ec.message() : std::string("not a folder")));
        return {};
    }
    return dir;
}

}  // namespace engine
