#pragma once
// Command-line options of the canalsweep program.

#include "engine/render/shadow_mode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;          ///< --help: print the usage text and nothing else.
    bool headless = false;
    int64_t frames = -1;        ///< -1: run until quit.
    double dt = 1.0 / 60.0;     ///< Seconds per headless frame.
    std::string dataDir;        ///< Empty: the per-user folder.
    std::string assetsDir;      ///< Empty: the built-in assets folder.
    uint64_t seed = 0;
    std::string dumpScene;      ///< Scene dump written at quit.
    std::string sceneFile;      ///< Start in this content file instead of build index 0.
    std::string screenshot;     ///< PNG of the last frame.
    int width = 450, height = 800;
    bool stats = false;
    engine::ShadowMode shadows = engine::ShadowMode::Auto;  ///< --shadows.
    bool autoplay = false;
    bool offline = false;       ///< Internet reported as not reachable.
    int untilLevel = -1;
    std::string safeArea;       ///< "X,Y,W,H" in pixels.
    std::string logLevel;       ///< debug, info, warning, error.
    bool dev = false;           ///< Developer tools: F5 reloads the level; the developer panel in any build.
    std::string recordFile;     ///< Writes every frame's input here.
    std::string replayFile;     ///< Feeds a recording back instead of live input.
    std::vector<int64_t> dumpAt;  ///< Frames after which the scene dump is written.
    std::vector<int64_t> screenshotAt;  ///< Frames after which a screenshot is saved too.
    double timeScale = 1;       ///< Game-time scale at start.
    std::string levelLog;       ///< CSV of each level's figures (headless runs).
};

/// Parses argv (without the program name). On a bad option returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text printed for --help and after option errors.
const char* UsageText();

}  // namespace app
