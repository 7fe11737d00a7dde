// The canalsweep program end to end: options, headless runs into the level scene, and a
// screenshot of the windowed game under Xvfb.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/render/window.h"
#include "support/test_world.h"

namespace {

using testing_support::TempDir;

/// Runs the program with arguments; returns its exit code.
int RunGame(const std::string& args) {
    const std::string cmd = std::string(CS_GAME_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramTest, BadOptionsExitWithTwo) {
    for (const char* bad : {"--bogus", "--frames", "--frames -3", "--dt 0", "--dt x",
                            "--size 10", "--log-level loud", "save", "save show",
                            "--dump-at 5", "--dump-at 0 --dump-scene x.json",
                            "--dump-at 1,,2 --dump-scene x.json", "--time-scale -1",
                            "--time-scale nan", "--autoplay --replay x.rec",
                            "--record r.rec --replay r.rec"})
        EXPECT_EQ(RunGame(bad), 2) << bad;
}

TEST(ProgramTest, HeadlessRunReachesTheLevelMenu) {
    TempDir dir;
    const std::string dump = (dir.path() / "dump.json").string();
    ASSERT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.str() + "/data --dump-scene " + dump), 0);
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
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
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    ASSERT_EQ(RunGame("--frames 120 --data-dir " + dir.str() + "/data --screenshot " + shot), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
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
        water += b > 180 && r < 120 && g > 100 && g < 200;
        land += g > 160 && r < 160 && b < 120;
        coin += r > 220 && g > 170 && g < 220 && b < 100;
    }
    stbi_image_free(px);
    EXPECT_GT(water, w * h / 10);
    EXPECT_GT(land, w * h / 20);
    EXPECT_GT(coin, 200);
}

}  // namespace
