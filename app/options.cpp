#include "app/options.h"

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

bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}
}  // namespace

const char* UsageText() {
    return "usage: canalsweep [options]\n"
           "       canalsweep save show FILE\n"
           "       canalsweep save set FILE key=value ...\n"
           "options:\n"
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
           "  --stats             print frame time, draw calls and triangles once a second\n"
           "  --autoplay          let the autopilot play\n"
           "  --until-level N     quit once the saved level reaches N\n"
           "  --log-level L       debug, info, warning or error\n";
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
        } else if (a == "--safe-area") {
            if (!value(o.safeArea)) return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
