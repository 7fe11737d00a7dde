/*
 * Turns the command line into an Options value, with one table, kOptions, behind both the parser
 * and the help text. ParseOptions looks up each argument in the table and lets the matching row
 * store its value through a member pointer or a small function that checks it. Once all arguments
 * are read, CheckCombinations refuses options that do not fit together. Every failure ends in an
 * error string and no Options, so a caller never sees half-parsed settings.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace app {

namespace {
// Succeeds only when the number fills the whole string: "12" passes, while "12a", " 12", "+12" and
// "" fail, because from_chars skips no spaces and takes no plus sign. A number too large for T
// fails through ec, and out then keeps its old value.
template <class T>
bool ParseInt(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// An empty string needs its own test: strtod would convert nothing and leave end at the start,
// which is also the end of the string, so it would pass as 0. The isfinite test turns away "inf",
// "nan" and overflow such as "1e999", so the range checks in the table deal with ordinary numbers
// only.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// "100,200": whole numbers >= 1, at least one.
bool ParseFrameList(const std::string& s, std::vector<int64_t>& out) {
    // Clearing first means a repeated option replaces the earlier list instead of adding to it.
    out.clear();
    size_t start = 0;
    // The test is <= so that an empty last piece is still parsed and refused. For "100,200" start
    // goes 0, 4, 8 and the loop ends, as 8 is past size 7; for "100," start reaches 4, equal to
    // the size, and the empty piece fails.
    while (start <= s.size()) {
        const size_t comma = std::min(s.find(',', start), s.size());
        int64_t n = 0;
        if (!ParseInt(s.substr(start, comma - start), n) || n < 1) return false;
        out.push_back(n);
        start = comma + 1;
    }
    return !out.empty();
}

// Splits at the first x, so "450x800" gives 450 and 800, while "450x800x2" fails because "800x2"
// is not a whole number. Both sides must lie in 1 to 16384.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

/// False with `why` set to "expected ..., got "v"", for the apply functions below.
bool Expected(const char* what, const std::string& v, std::string& why) {
    // The result is the constant false so that a table row can write its test, then || and this
    // call: the message is built only when the test fails, and the row still returns false.
    why = std::string("expected ") + what + ", got \"" + v + "\"";
    return false;
}

/// Sets an option from its value (ignored by switches); false with the reason for a bad value.
using Apply = bool (*)(Options& o, const std::string& v, std::string& why);

/// One command-line option, read by both the parser and the help text.
struct OptionRow {
    // Rows name their fields, and designated initializers must follow the order of declaration
    // here. A row sets name, help and one of flag, text or apply; a row with text or apply also
    // sets value, or ParseOptions would hand it an empty string.
    const char* name;
    const char* alias = nullptr;           ///< A second spelling ("-h").
    const char* value = nullptr;           ///< The value's name in the help; nullptr for a switch.
    const char* help;                      ///< Lines after the first are indented under the first.
    bool Options::*flag = nullptr;         ///< A switch sets this.
    std::string Options::*text = nullptr;  ///< A value kept as written goes here,
    Apply apply = nullptr;                 ///< any other through this.
};

// The help lists the options in this order.
const OptionRow kOptions[] = {
    {.name = "--help", .alias = "-h", .help = "print this text", .flag = &Options::help},
    {.name = "--headless",
     .help = "run without window or GL at a fixed frame time",
     .flag = &Options::headless},
    {.name = "--frames",
     .value = "N",
     .help = "quit normally after N frames",
     .apply =
         [](Options& o, auto& v, auto& why) {
             // The number is stored before its range is tested. That does no harm, as ParseOptions
             // drops the whole Options when a row returns false. A negative count is refused
             // because -1 stands for running until quit.
             return (ParseInt(v, o.frames) && o.frames >= 0) ||
                    Expected("a whole number >= 0", v, why);
         }},
    {.name = "--dt",
     .value = "S",
     .help = "seconds per headless frame (default 1/60)",
     .apply =
         [](Options& o, auto& v, auto& why) {
             // Zero is excluded, since the headless clock advances by this amount each frame and
             // would stand still.
             return (ParseDouble(v, o.dt) && o.dt > 0 && o.dt <= 1) ||
                    Expected("seconds in (0, 1]", v, why);
         }},
    {.name = "--data-dir",
     .value = "DIR",
     .help = "folder for the save file and analytics",
     // An empty name would quietly fall back to the per-user folder and its save.
     .apply =
         [](Options& o, auto& v, auto& why) {
             o.dataDir = v;
             return !v.empty() || Expected("a folder name", v, why);
         }},
    {.name = "--assets",
     .value = "DIR",
     .help = "content folder (default: the built-in one)",
     .text = &Options::assetsDir},
    {.name = "--seed",
     .value = "N",
     .help = "random seed",
     .apply =
         [](Options& o, auto& v, auto& why) {
             // No range test is needed: seed is unsigned, and from_chars accepts no minus sign for
             // an unsigned type, so "-1" already fails to parse.
             return ParseInt(v, o.seed) || Expected("a whole number >= 0", v, why);
         }},
    {.name = "--scene",
     .value = "FILE",
     .help = "start in this content file instead of build index 0",
     .text = &Options::sceneFile},
    {.name = "--dump-scene",
     .value = "FILE",
     .help = "write every loaded scene as JSON at quit",
     .text = &Options::dumpScene},
    {.name = "--screenshot",
     .value = "FILE",
     .help = "save the last frame as PNG",
     .text = &Options::screenshot},
    {.name = "--size",
     .value = "WxH",
     .help = "window size (default 450x800)",
     .apply =
         [](Options& o, auto& v, auto& why) {
             return ParseSize(v, o.width, o.height) || Expected("WxH such as 450x800", v, why);
         }},
    {.name = "--safe-area",
     .value = "X,Y,W,H",
     .help = "pretend the screen's safe area is this rectangle",
     .text = &Options::safeArea},
    {.name = "--stats",
     .help = "print frame time, draw calls and triangles once a second;\n"
             "headless: frames/s of wall time and each frame step's share",
     .flag = &Options::stats},
    {.name = "--autoplay", .help = "let the autopilot play", .flag = &Options::autoplay},
    {.name = "--offline",
     .help = "act as if the internet were not reachable",
     .flag = &Options::offline},
    {.name = "--until-level",
     .value = "N",
     .help = "quit once the saved level reaches N",
     .apply =
         [](Options& o, auto& v, auto& why) {
             // Negative levels are refused because a value below 0 means the option was not given.
             return (ParseInt(v, o.untilLevel) && o.untilLevel >= 0) ||
                    Expected("a whole number >= 0", v, why);
         }},
    {.name = "--level-log",
     .value = "FILE",
     .help = "headless: write a CSV line of figures per level played\n"
             "(frames, game seconds, coins, upgrades, ship changes, sales)",
     .text = &Options::levelLog},
    {.name = "--shadows",
     .value = "S",
     .help = "auto (a shadow map where the GPU is quick, else blob shadows), map or blobs",
     .apply =
         [](Options& o, auto& v, auto& why) {
             // The match is exact and case-sensitive, and an unknown word leaves the mode
             // untouched.
             if (v == "auto") o.shadows = engine::ShadowMode::Auto;
             else if (v == "map") o.shadows = engine::ShadowMode::Map;
             else if (v == "blobs") o.shadows = engine::ShadowMode::Blobs;
             else return Expected("auto, map or blobs", v, why);
             return true;
         }},
    {.name = "--log-level",
     .value = "L",
     .help = "debug, info, warning or error",
     .apply =
         [](Options& o, auto& v, auto& why) {
             o.logLevel = v;
             return v == "debug" || v == "info" || v == "warning" || v == "error" ||
                    Expected("debug, info, warning or error", v, why);
         }},
    {.name = "--record",
     .value = "FILE",
     .help = "write every frame's input (and time step) to FILE",
     .text = &Options::recordFile},
    {.name = "--replay",
     .value = "FILE",
     .help = "play a recording back instead of live input",
     .text = &Options::replayFile},
    {.name = "--screenshot-at",
     .value = "N[,N...]",
     .help = "also save screenshots after these frames\n"
             "(needs --screenshot; shot.png gives shot-N.png)",
     .apply =
         [](Options& o, auto& v, auto& why) {
             return ParseFrameList(v, o.screenshotAt) ||
                    Expected("frame numbers >= 1 such as 100,200", v, why);
         }},
    {.name = "--dump-at",
     .value = "N[,N...]",
     .help = "also write the scene dump after these frames\n"
             "(needs --dump-scene; out.json gives out-N.json)",
     .apply =
         [](Options& o, auto& v, auto& why) {
             return ParseFrameList(v, o.dumpAt) ||
                    Expected("frame numbers >= 1 such as 100,200", v, why);
         }},
    {.name = "--time-scale",
     .value = "S",
     .help = "game-time scale at start (default 1; 0 pauses)",
     .apply =
         [](Options& o, auto& v, auto& why) {
             // Unlike --dt, zero is allowed here, as it starts the game paused.
             return (ParseDouble(v, o.timeScale) && o.timeScale >= 0 && o.timeScale <= 100) ||
                    Expected("a number in [0, 100]", v, why);
         }},
    {.name = "--dev",
     .help = "developer tools: F5 reloads the level from disk, and the\n"
             "developer panel is reachable in any build",
     .flag = &Options::dev},
};

// Compares the whole argument, so "--frames=10" matches no row and is reported as unknown; a value
// has to be the next argument. The returned pointer leads into the constant table and stays valid
// for the whole run.
const OptionRow* FindOption(const std::string& a) {
    const auto row = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const auto& r) {
        return a == r.name || (r.alias && a == r.alias);
    });
    return row == std::end(kOptions) ? nullptr : row;
}

// "  --frames N          quit normally after N frames": the help starts in column 22, or two
// spaces after a longer name; its further lines start in column 22.
std::string OptionHelp() {
    std::string out;
    for (const OptionRow& r : kOptions) {
        std::string head = std::string("  ") + r.name;
        if (r.alias) head += std::string(", ") + r.alias;
        if (r.value) head += std::string(" ") + r.value;
        // "  --frames N" is 12 characters long and gets 10 spaces, which puts the help in column
        // 22. A head of 22 or more characters gets two spaces, so the name and its help never run
        // together.
        head += head.size() < 22 ? std::string(22 - head.size(), ' ') : "  ";
        std::string help = r.help;
        // The search resumes right after the newline just handled; the inserted spaces hold no
        // newline, so each line break is indented once.
        for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
            help.insert(nl + 1, std::string(22, ' '));
        out += head + help + "\n";
    }
    return out;
}

// Runs after the last argument, so the order in which options were typed does not matter. The
// first rule broken sets the message.
bool CheckCombinations(const Options& o, std::string& error) {
    if (!o.dumpAt.empty() && o.dumpScene.empty()) {
        error = "--dump-at needs --dump-scene FILE to name the dumps";
        return false;
    }
    if (!o.screenshotAt.empty() && o.screenshot.empty()) {
        error = "--screenshot-at needs --screenshot FILE to name the images";
        return false;
    }
    // Since --screenshot-at already needs --screenshot, this rule keeps both out of headless runs.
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
    // The first test matters: without it, a run with neither option would compare two empty names
    // and be refused.
    if (!o.recordFile.empty() && o.recordFile == o.replayFile) {
        error = "--record and --replay name the same file";
        return false;
    }
    return true;
}
}  // namespace

const char* UsageText() {
    // Built on the first call and kept until the program ends, so the pointer returned below stays
    // valid for callers that store it.
    static const std::string text =
        "usage: canalsweep [options]\n"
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
        "options:\n" +
        OptionHelp() + "keys: arrows or WASD steer, Escape pauses, B adds coins (cheat)\n"
        "exit status: 0 done; 1 the run did not reach its goal (--until-level, a file it\n"
        "  could not write, no display); 2 bad input (an option, a file, content, a data\n"
        "  folder in use or unusable); 128+N ended by signal N (the save is written)\n";
    return text.c_str();
}

// Reads from left to right, and a later value replaces an earlier one for the same option. For
// "--frames 10 --headless", i is 0 at the option, moves to 1 for its value, and the loop goes on
// at 2. An empty args list gives the defaults.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRow* row = FindOption(a);
        if (!row) {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
        // Must come before the ++i below, which would otherwise read past the end when an option
        // that takes a value is the last argument.
        if (row->value && i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: in "--frames --headless"
        // the second word is read as the number and refused, not treated as a switch.
        const std::string v = row->value ? args[++i] : std::string();
        std::string why;
        if (row->flag) o.*row->flag = true;
        if (row->text) o.*row->text = v;
        if (row->apply && !row->apply(o, v, why)) {
            error = a + ": " + why;
            return std::nullopt;
        }
        // Whatever follows --help is not read: the usage text is all the run does.
        if (o.help) return o;
    }
    // A run that stops at --help has returned by now, so its combinations are not checked.
    return CheckCombinations(o, error) ? std::optional<Options>(o) : std::nullopt;
}

}  // namespace app
