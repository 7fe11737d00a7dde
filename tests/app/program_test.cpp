// The canalsweep program end to end: options, headless runs into the level scene, and a
// screenshot of the windowed game under Xvfb.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/platform/window.h"

#include "support/test_world.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

/// Runs the program with arguments; returns its exit code.
int RunGame(const std::string& args) {
    const std::string cmd = std::string(CS_GAME_EXE) + " " + args + " >/dev/null 2>&1";
    // system() returns a wait status, not the exit code, so it has to be unpacked. Anything but a
    // normal exit becomes -1, which can pass for neither 0 nor 2.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramTest, BadOptionsExitWithTwo) {
    // Besides malformed values, the list holds options that are valid alone but not together, such
    // as --autoplay with --replay, and options that lack their partner, such as --dump-at without
    // --dump-scene. The quotes in the last entry make the shell pass an empty argument.
    for (const char* bad : {"--bogus", "--frames", "--frames -3", "--dt 0", "--dt x",
                            "--size 10", "--log-level loud", "--shadows soft", "save", "save show",
                            "--dump-at 5", "--dump-at 0 --dump-scene x.json",
                            "--dump-at 1,,2 --dump-scene x.json", "--time-scale -1",
                            "--time-scale nan", "--autoplay --replay x.rec",
                            "--record r.rec --replay r.rec", "--headless --screenshot shot.png",
                            "--data-dir ''"})
        EXPECT_EQ(RunGame(bad), 2) << bad;
    // Bad input found once the run starts is bad input too.
    TempDir dir;
    // A regular file where a directory is needed: the last run below asks for a data directory
    // beneath it, which cannot be created.
    WriteFile(dir.path() / "a file", "x");
    // This command is valid as it stands, so the exit code of 2 must come from the option added to
    // it. /dev/null stands for a recording that opens but is empty, none.rec for one that does not
    // exist.
    const std::string run = "--headless --frames 1 --data-dir " + dir.str() + "/data";
    for (const std::string& bad : {run + " --safe-area 1,2", run + " --replay /dev/null",
                                   run + " --replay " + dir.str() + "/none.rec",
                                   "--headless --frames 1 --data-dir '" + dir.str() + "/a file/data'"})
        EXPECT_EQ(RunGame(bad), 2) << bad;
}

/// Runs the program with arguments; returns its exit code and puts what it printed in `out`.
int RunGameOutput(const std::string& args, const TempDir& dir, std::string& out) {
    // Both output streams land in one file inside `dir`, which each call overwrites. The caller's
    // TempDir must therefore outlive the call, and one directory can serve several runs in turn.
    const std::string log = (dir.path() / "output.txt").string();
    const int status = std::system((std::string(CS_GAME_EXE) + " " + args + " >" + log + " 2>&1").c_str());
    std::ifstream in(log);
    // assign() replaces the old contents, so a caller may reuse one string without finding text
    // from an earlier run in it.
    out.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramTest, HelpAnywhereListsTheOptionsAndExitsWithZero) {
    TempDir dir;
    // The third case puts --help before an unknown option that alone would exit with 2, so help
    // has to win over the errors around it.
    for (const char* args : {"--help", "-h", "--headless --help --bogus"}) {
        std::string out;
        EXPECT_EQ(RunGameOutput(args, dir, out), 0) << args;
        // The leading spaces and the newline are part of the match, so a change in the help text's
        // columns or line breaks fails here as well as a change in its words.
        EXPECT_NE(out.find("  --frames N          quit normally after N frames\n"), std::string::npos)
            << args;
        EXPECT_NE(out.find("                      developer panel is reachable in any build\n"),
                  std::string::npos)
            << args;
    }
}

TEST(ProgramTest, ContentFilesThatCannotBeLoadedExitWithTwoAndSayWhy) {
    TempDir dir;
    const auto assets = dir.path() / "assets";
    // The run gets its own copy of the assets, so the broken templates added below never reach the
    // content that other tests load.
    std::filesystem::copy(CS_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // Each template holds two of the next.
    for (int i = 0; i < 30; ++i)
        WriteFile(assets / "resources" / ("Fan" + std::to_string(i) + ".json"),
                  R"({"children": [{"template": "Fan)" + std::to_string(i + 1) +
                      R"("}, {"template": "Fan)" + std::to_string(i + 1) + R"("}]})");
    // The end of the chain. Doubling from Fan0 down to here would make 2^30 copies of this one
    // template, while the nesting stays at about 30 levels, so the object limit is reached and the
    // depth limit is not.
    WriteFile(assets / "resources/Fan30.json", "{}");
    WriteFile(dir.path() / "fan.json", R"({"objects": [{"template": "Fan0"}]})");
    // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308, so the loader
    // has to report the number itself, with its path in the file.
    WriteFile(dir.path() / "huge.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    std::string deep = R"({"objects": [)";
    // Ten thousand nested objects, far past the limit of 128. The second loop closes each "[" and
    // "{" in turn, so the text is valid JSON and depth is its only problem.
    for (int i = 0; i < 10000; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    WriteFile(dir.path() / "deep.json", deep + "]}");
    struct Case {
        std::string scene;
        const char* message;
    };
    // deep.json runs twice so that the place and the reason are each looked for. /dev/zero never
    // ends, so it has to be turned down by its file type before anyone tries to read it whole.
    const Case cases[] = {
        {dir.str() + "/huge.json", "huge.json: objects[0].position[0]: number out of range (1e400)"},
        {dir.str() + "/deep.json", "deep.json: objects[0].children[0]"},
        {dir.str() + "/deep.json", "nests deeper than 128 levels"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {dir.str() + "/fan.json", "this load would create more than 250000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string out;
        EXPECT_EQ(RunGameOutput("--headless --frames 10 --data-dir " + dir.str() + "/data --assets " +
                                    assets.string() + " --scene " + c.scene,
                                dir, out),
                  2);
        // The exit code alone could come from any bad input; the message shows that the run
        // stopped for the intended reason.
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

TEST(ProgramTest, ALevelTemplateWithAnErrorStopsAHeadlessRunWithTwo) {
    TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(CS_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const auto level = assets / "resources/Levels/Level 1.json";
    nlohmann::json j;
    {
        // The inner scope closes the reader before the same file is opened again for writing.
        std::ifstream in(level);
        j = nlohmann::json::parse(in);
    }
    // One step outside the rule: layers run from 0 to 31. The rest of the level stays as it was,
    // so this field is the only cause for the stop.
    j["layer"] = 40;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the game starts.
    std::ofstream(level) << j.dump();
    std::string out;
    EXPECT_EQ(RunGameOutput("--headless --autoplay --frames 3000 --assets " + assets.string() +
                                " --data-dir " + dir.str() + "/data",
                            dir, out),
              2);
    // Two messages are needed: this one names the file, the object and the field, and the next
    // says that the run ended because of it.
    EXPECT_NE(out.find("Level 1.json: Level 1: layer: layer must be 0..31"), std::string::npos) << out;
    EXPECT_NE(out.find("the level template has errors (above); stopping"), std::string::npos) << out;
}

TEST(ProgramTest, ALevelSceneThatCannotBeLoadedStopsAnAutopilotRunWithTwo) {
    TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(CS_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const auto scene = assets / "scenes/level.json";
    struct Case {
        const char* name;
        std::string content;  // empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing", "", "scenes/level.json: cannot open file"},
        {"bad field", R"({"objects": [{"name": "A", "layer": 40}]})",
         "scenes/level.json: A: layer: layer must be 0..31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is already gone is no error, so this works on the second pass too,
        // where the first case has left no scene behind.
        std::filesystem::remove(scene);
        if (!c.content.empty()) WriteFile(scene, c.content);
        // Each case starts without saved data, so what one run wrote cannot change the path of the
        // next.
        std::filesystem::remove_all(dir.path() / "data");
        // The frame limit is far past the frame the level scene is asked for.
        std::string out;
        // Without the stop, the run would use up its frames and end in some other way; a 2
        // together with both messages shows that it ended on the failed load.
        EXPECT_EQ(RunGameOutput("--headless --autoplay --frames 100000 --assets " +
                                    assets.string() + " --data-dir " + dir.str() + "/data",
                                dir, out),
                  2);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find("a scene could not be loaded (above); stopping"), std::string::npos)
            << out;
    }
}

TEST(ProgramTest, UnusableSavedValuesAreNamedClampedAndWrittenBackAtTheNextSave) {
    TempDir dir;
    const std::string save = dir.str() + "/data/save.data";
    std::filesystem::create_directories(dir.path() / "data");
    std::string out;
    // "save set" stores out-of-range values without complaint, which is what lets the test put
    // them in the file. The clamping belongs to the game's own load in the next run.
    ASSERT_EQ(RunGameOutput("save set " + save + " level=-1 capacityCollect=0 rangeCollect=2147483647",
                            dir, out),
              0)
        << out;
    EXPECT_EQ(RunGameOutput("--headless --frames 60 --data-dir " + dir.str() + "/data", dir, out), 0);
    for (const char* field : {"level is -1, below 0; using 0", "capacityCollect is 0, below 10",
                              "rangeCollect is 2147483647, above 10; using 10"})
        EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
    // The headless run had to save before it ended: the clamped values are read from the file, not
    // from the game's memory.
    ASSERT_EQ(RunGameOutput("save show " + save, dir, out), 0) << out;
    // `out` holds the error stream as well, so parsing succeeds only if "save show" prints the
    // JSON and nothing else.
    const auto saved = nlohmann::json::parse(out);
    EXPECT_EQ(saved["level"], 0);
    EXPECT_EQ(saved["capacityCollect"], 10);
    EXPECT_EQ(saved["rangeCollect"], 10);
}

TEST(ProgramTest, AWonLevelThatCouldNotBeSavedIsAFailure) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    std::filesystem::create_directories(data);
    std::string out;
    // Written before the size limit applies, so a readable save at level 0 exists. That is the
    // level the final message must report as still held.
    ASSERT_EQ(RunGameOutput("save set " + data + "/save.data privacyPolicyAccepted=true", dir, out), 0)
        << out;
    // No file may grow past zero bytes, which stops every save also for root; its output
    // goes through a pipe, which the limit does not cover.
    const std::string cmd = "trap '' XFSZ; ulimit -f 0; " + std::string(CS_GAME_EXE) +
                            " --headless --autoplay --until-level 1 --frames 150000 --data-dir " +
                            data + " 2>&1";
    // The shell ignores XFSZ before it starts the game, and an ignored signal stays ignored in the
    // new program. A write past the limit then fails with an error the game can report, where the
    // signal's default action would kill it.
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    out.clear();
    char chunk[4096];
    while (const size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
    // The loop above has read to the end of the pipe, so the game cannot be stuck on a full pipe
    // while pclose waits for it. The result is a wait status, as from system().
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    // Winning the level is not enough for a 0: the run ends in 1, apart from the 2 used for bad
    // input, and the log must show both that level 1 was reached and that the file lacks it.
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("autopilot: reached level 1 after"), std::string::npos) << out;
    EXPECT_NE(out.find("but the save file " + data + "/save.data does not hold it (it holds level 0)"),
              std::string::npos)
        << out;
}

TEST(ProgramTest, HeadlessRunReachesTheLevelMenu) {
    TempDir dir;
    const std::string dump = (dir.path() / "dump.json").string();
    ASSERT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.str() + "/data --dump-scene " + dump), 0);
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    // A path absent from the dump reads as false through operator[], so each true check below also
    // proves that the object exists.
    std::map<std::string, bool> active;
    for (auto& s : j["scenes"])
        for (auto& o : s["objects"]) active[o["path"]] = o["activeInHierarchy"];
    EXPECT_TRUE(active["Initialize"]);
    EXPECT_TRUE(active["Canvas/MenuPanel"]);
    EXPECT_TRUE(active["Canvas/LevelPanel"]);
    EXPECT_TRUE(active["Canvas/CoinsPanel"]);
    EXPECT_FALSE(active["Canvas/GamePanel"]);
    EXPECT_FALSE(active["Canvas/WinPanel"]);
}

TEST(ProgramTest, SampleSceneRunsSixHundredFrames) {
    TempDir dir;
    EXPECT_EQ(RunGame("--headless --frames 600 --data-dir " + dir.str() + " --scene " +
                  std::string(CS_ASSETS_DIR) + "/scenes/sample.json"),
              0);
}

TEST(ProgramTest, ScreenshotShowsTheLevelMenuAfterTheFade) {
    // A windowed run needs a display; without one the test is skipped, not failed.
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    ASSERT_EQ(RunGame("--frames 120 --data-dir " + dir.str() + "/data --screenshot " + shot), 0);
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the code below can step
    // four bytes a pixel. The file's own channel count goes to `n` and is not used.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    // The band of rows checked below is in fixed pixels, so the picture must have exactly this
    // size for it to cover the title.
    ASSERT_EQ(w, 450);
    ASSERT_EQ(h, 800);
    // The fade overlay is clear again; somewhere in the title band there is white text.
    int white = 0;
    for (int y = 150; y < 220; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + 4 * (y * w + x);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    stbi_image_free(px);
    // The band holds 70 x 450 = 31500 pixels, so about 1.6 % of them must be white.
    EXPECT_GT(white, 500);
}

TEST(ProgramTest, ScreenshotInLevelOneShowsCanalBoatTrashAndHud) {
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::string shot = (dir.path() / "mid.png").string();
    ASSERT_EQ(RunGame("--autoplay --frames 900 --data-dir " + dir.str() + "/data --screenshot " + shot),
              0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    // Count the colours a player sees: water, banks, the coin icon and anything else (boat,
    // trash, text).
    int water = 0, land = 0, coin = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + 4 * i;
        const int r = p[0], g = p[1], b = p[2];
        // The three tests cannot count one pixel twice: water needs blue above 180, land below 120
        // and coin below 100, while land and coin part on red. For example, (80, 150, 220) is
        // water, (100, 190, 80) land and (240, 195, 60) coin.
        water += b > 180 && r < 120 && g > 100 && g < 200;
        land += g > 160 && r < 160 && b < 120;
        coin += r > 220 && g > 170 && g < 220 && b < 100;
    }
    stbi_image_free(px);
    // A window run's frames take real time, so frame 900 may find the boat at the upgrade
    // zone with its opaque panel over a sixth of the screen.
    EXPECT_GT(water, w * h / 15);
    // The limits scale with the picture: at 450 x 800 this is 18000 pixels, and the water limit
    // above is 24000. The coin limit is a plain count, since the icon covers little of the screen.
    EXPECT_GT(land, w * h / 20);
    EXPECT_GT(coin, 200);
}

}  // namespace

namespace {

// Level one's canal seen from above its far end, the view turned towards a corner, with a
// clear colour no surface has.
const char* kCanalEdgeScene = R"({"name": "Edge", "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [20, 80, 120], "rotation": [55, 40, 0],
     "components": [{"type": "Camera", "fieldOfView": 75, "farClipPlane": 600,
                     "backgroundColor": [1, 0, 1, 1]}]},
    {"name": "Canal", "components": [{"type": "Canal",
        "water": [{"from": [-32, -24], "to": [32, 14]}, {"from": [-13, 14], "to": [13, 150]}]}]}
]})";

TEST(ProgramTest, ScreenshotAfterATurnShowsNoEdgeOfTheWorldAtTheTopCorners) {
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::string scene = (dir.path() / "edge.json").string();
    WriteFile(scene, kCanalEdgeScene);
    const std::string shot = (dir.path() / "edge.png").string();
    ASSERT_EQ(RunGame("--scene " + scene + " --frames 3 --data-dir " + dir.str() +
                      "/data --screenshot " + shot),
              0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    int clear = 0;
    // Only the top eighth of the rows and the three outermost columns on each side are read. At
    // 450 x 800 that is 100 rows of 6 pixels, the corners where the world would run out first.
    for (int y = 0; y < h / 8; ++y)
        for (int x : {0, 1, 2, w - 3, w - 2, w - 1}) {
            const unsigned char* p = px + 4 * (y * w + x);
            // The scene's clear colour, full red and blue with no green, with a little slack in
            // each channel. A pixel that matches was covered by no surface.
            clear += p[0] > 240 && p[1] < 16 && p[2] > 240;
        }
    stbi_image_free(px);
    // No share is tolerated: a single uncovered pixel in either corner fails.
    EXPECT_EQ(clear, 0);
}

}  // namespace

namespace {

// Each theme's banks from above: the ground is shaded and varied and the props stand beside
// the water, so no one colour fills the picture.
TEST(ProgramTest, ScreenshotOfEachThemesBanksIsNotOneColour) {
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    for (const char* theme : {"town", "park", "harbour", "works"}) {
        TempDir dir;
        const std::string scene = (dir.path() / "theme.json").string();
        // The raw string is cut in two around the theme's name, so the camera and the water are
        // the same for each theme and only the banks differ.
        WriteFile(scene, std::string(R"({"name": "Theme", "objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 60, -30], "rotation": [55, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 600}]},
            {"name": "Canal", "components": [{"type": "Canal", "theme": ")") +
                                theme + R"(", "water": [{"from": [-13, -40], "to": [13, 150]}]}]}]})");
        const std::string shot = (dir.path() / "theme.png").string();
        ASSERT_EQ(RunGame("--scene " + scene + " --frames 3 --data-dir " + dir.str() +
                          "/data --screenshot " + shot),
                  0)
            << theme;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << theme;
        std::map<std::uint32_t, int> counts;
        for (int i = 0; i < w * h; ++i) {
            const unsigned char* p = px + 4 * i;
            // Packs the three channels into one key, red highest: (1, 2, 3) becomes 65536 + 512 +
            // 3 = 66051. Alpha is left out, so it cannot split one colour into several.
            ++counts[static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]];
        }
        stbi_image_free(px);
        std::vector<int> sizes;
        for (const auto& [colour, count] : counts) sizes.push_back(count);
        // Sorting through reverse iterators puts the largest count first, which the checks below
        // rely on.
        std::sort(sizes.rbegin(), sizes.rend());
        const double total = static_cast<double>(w) * h;
        // `total` is a double, so this is a true fraction and not an integer division that would
        // give 0.
        EXPECT_LT(sizes[0] / total, 0.15) << theme;
        double ten = 0;
        // The bound guards a picture with fewer than ten colours. Summing the ten largest also
        // catches a picture made of a few flat areas, each of which could pass the 15 % check
        // alone.
        for (size_t i = 0; i < std::min<size_t>(10, sizes.size()); ++i) ten += sizes[i];
        EXPECT_LT(ten / total, 0.30) << theme;
    }
}

}  // namespace
