#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {
template <class T>
bool ParseInt(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// "100,200": whole numbers >= 1, at least one.
bool ParseFrameList(const std::string& s, std::vector<int64_t>& out) {
    out.clear();
    size_t start = 0;
    while (start <= s.size()) {
        const size_t comma = std::min(s.find(',', start), s.size());
        int64_t n = 0;
        if (!ParseInt(s.substr(start, comma - start), n) || n < 1) return false;
        out.push_back(n);
        start = comma + 1;
    }
    return !out.empty();
}

bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}
bool CheckCombinations(const Options& o, std::string& error) {
    if (!o.dumpAt.empty() && o.dumpScene.empty()) {
        error = "--dump-at needs --dump-scene FILE to name the dumps";
        return false;
    }
    if (!o.screenshotAt.empty() && o.screenshot.empty()) {
        error = "--screenshot-at needs --screenshot FILE to name the images";
        return false;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window; a --headless run draws nothing to save";
        return false;
    }
    if (!o.levelLog.empty() && !o.headless) {
        error = "--level-log is written by --headless runs";
        return false;
    }
    if (o.autoplay && !o.replayFile.empty()) {
        error = "--replay plays recorded input; it cannot be combined with --autoplay";
        return false;
    }
    if (!o.recordFile.empty() && o.recordFile == o.replayFile) {
        error = "--record and --replay name the same file";
        return false;
    }
    return true;
}
}  // namespace

const char* UsageText() {
    return "usage: canalsweep [options]\n"
           "       canalsweep save show FILE\n"
           "       canalsweep save set FILE key=value ...\n"
           "       canalsweep content check [--assets DIR]\n"
           "       canalsweep content map LEVEL --out FILE.png [--assets DIR]\n"
           "       canalsweep content bake [--assets DIR]\n"
           "       canalsweep --help\n"
           "sub-commands:\n"
           "  save show FILE      print a save file as one line of JSON\n"
           "  save set FILE k=v   change fields of a save file (creates it if missing)\n"
           "  content check [--assets DIR]  load every scene and level and report problems\n"
           "  content map LEVEL --out FILE.png  draw a level template from above, with a legend\n"
           "  content bake [--assets DIR]   store every level's navigation mesh in navmesh/\n"
           "options:\n"
           "  --help, -h          print this text\n"
           "  --headless          run without window or GL at a fixed frame time\n"
           "  --frames N          quit normally after N frames\n"
           "  --dt S              seconds per headless frame (default 1/60)\n"
           "  --data-dir DIR      folder for the save file and analytics\n"
           "  --assets DIR        content folder (default: the built-in one)\n"
           "  --seed N            random seed\n"
           "  --scene FILE        start in this content file instead of build index 0\n"
           "  --dump-scene FILE   write every loaded scene as JSON at quit\n"
           "  --screenshot FILE   save the last frame as PNG\n"
           "  --size WxH          window size (default 450x800)\n"
           "  --safe-area X,Y,W,H pretend the screen's safe area is this rectangle\n"
           "  --stats             print frame time, draw calls and triangles once a second;\n"
           "                      headless: frames/s of wall time and each frame step's share\n"
           "  --autoplay          let the autopilot play\n"
           "  --offline           act as if the internet were not reachable\n"
           "  --until-level N     quit once the saved level reaches N\n"
           "  --level-log FILE    headless: write a CSV line of figures per level played\n"
           "                      (frames, game seconds, coins, upgrades, ship changes, sales)\n"
           "  --log-level L       debug, info, warning or error\n"
           "  --record FILE       write every frame's input (and time step) to FILE\n"
           "  --replay FILE       play a recording back instead of live input\n"
           "  --screenshot-at N[,N...]  also save screenshots after these frames\n"
           "                      (needs --screenshot; shot.png gives shot-N.png)\n"
           "  --dump-at N[,N...]  also write the scene dump after these frames\n"
           "                      (needs --dump-scene; out.json gives out-N.json)\n"
           "  --time-scale S      game-time scale at start (default 1; 0 pauses)\n"
           "  --dev               developer tools: F5 reloads the level from disk, and the\n"
           "                      developer panel is reachable in any build\n"
           "keys: arrows or WASD steer, Escape pauses, B adds coins (cheat)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            if (!ParseFrameList(v, o.screenshotAt)) {
                error = "--screenshot-at: expected frame numbers >= 1 such as 100,200, got \"" +
                        v + "\"";
                return std::nullopt;
            }
        } else if (a == "--dump-at") {
            if (!value(v)) return std::nullopt;
            if (!ParseFrameList(v, o.dumpAt)) {
                error = "--dump-at: expected frame numbers >= 1 such as 100,200, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--time-scale") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.timeScale) || o.timeScale < 0 || o.timeScale > 100) {
                error = "--time-scale: expected a number in [0, 100], got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.frames) || o.frames < 0) {
                error = "--frames: expected a whole number >= 0, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
                error = "--dt: expected seconds in (0, 1], got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.seed)) {
                error = "--seed: expected a whole number >= 0, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--until-level") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.untilLevel) || o.untilLevel < 0) {
                error = "--until-level: expected a whole number >= 0, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size: expected WxH such as 450x800, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--log-level") {
            if (!value(o.logLevel)) return std::nullopt;
            if (o.logLevel != "debug" && o.logLevel != "info" && o.logLevel != "warning" &&
                o.logLevel != "error") {
                error = "--log-level: expected debug, info, warning or error";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--dump-scene") {
            if (!value(o.dumpScene)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.sceneFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--level-log") {
            if (!value(o.levelLog)) return std::nullopt;
        } else if (a == "--safe-area") {
            if (!value(o.safeArea)) return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return CheckCombinations(o, error) ? std::optional<Options>(o) : std::nullopt;
}

}  // namespace app
