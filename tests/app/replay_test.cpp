// Recording and replaying runs, scene dumps at chosen frames, and an honest start without a
// display: the canalsweep program end to end.
#include "engine/platform/window.h"

#include "support/test_world.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

using testing_support::TempDir;

/// Runs the program; returns its exit code. Standard error goes to `errFile` when given.
int RunGame(const std::string& args, const std::string& errFile = "/dev/null") {
    const std::string cmd = std::string(CS_GAME_EXE) + " " + args + " >/dev/null 2>" + errFile;
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The autopilot's input is recorded like a player's: replaying it without the autopilot ends
// with the same save file and the same analytics, byte for byte.
TEST(ReplayProgram, AutoplayRecordingReplaysToTheSameSaveAndAnalytics) {
    TempDir dir;
    const std::string rec = (dir.path() / "run.rec").string();
    ASSERT_EQ(RunGame("--headless --autoplay --frames 2400 --data-dir " + dir.str() +
                      "/live --record " + rec),
              0);
    const std::string err = (dir.path() / "replay.err").string();
    ASSERT_EQ(RunGame("--headless --data-dir " + dir.str() + "/replay --replay " + rec, err), 0);
    // Headless runs never touch an audio device.
    EXPECT_EQ(ReadAll(err).find("audio:"), std::string::npos);
    const std::string live = ReadAll(dir.path() / "live" / "save.data");
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live, ReadAll(dir.path() / "replay" / "save.data"));
    for (const char* f : {"analytics/app-events.jsonl", "analytics/progression.jsonl"}) {
        const std::string events = ReadAll(dir.path() / "live" / f);
        EXPECT_NE(events.find("levelStart"), std::string::npos) << f;
        EXPECT_EQ(events, ReadAll(dir.path() / "replay" / f)) << f;
    }
    // The recording has the pointer input that drove the boat.
    EXPECT_NE(ReadAll(rec).find("\npd "), std::string::npos);
}

// A key in a recording goes through the same path as a pressed one: B adds coins.
TEST(ReplayProgram, RecordedKeyReachesTheGame) {
    TempDir dir;
    const std::string rec = (dir.path() / "keys.rec").string();
    std::string text = "canalsweep-record 1\nseed 0\ntime-scale 1\n";
    for (int f = 0; f < 200; ++f) {
        if (f == 150) text += "kd b\n";
        if (f == 151) text += "ku b\n";
        text += "f " + std::to_string(f) + " 0.016666668 450 800\n";
    }
    testing_support::WriteFile(rec, text);
    ASSERT_EQ(RunGame("--headless --data-dir " + dir.str() + " --replay " + rec), 0);
    // The coins ride along with the save written at quit.
    const std::string shown = (dir.path() / "save.json").string();
    ASSERT_EQ(std::system((std::string(CS_GAME_EXE) + " save show " + dir.str() +
                           "/save.data >" + shown)
                              .c_str()),
              0);
    const auto save = nlohmann::json::parse(ReadAll(shown));
    EXPECT_GT(save["coins"].get<int>(), 0) << save.dump();
}

std::vector<float> PlaceOf(const std::string& file, const std::string& path) {
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    for (auto& s : j["scenes"])
        for (auto& o : s["objects"])
            if (o["path"] == path) return o["localPosition"].get<std::vector<float>>();
    return {};
}

std::vector<float> BoatPlace(const std::string& file) { return PlaceOf(file, "Boat"); }

TEST(ReplayProgram, DumpAtTwoFramesShowsTheBoatInTwoPlaces) {
    TempDir dir;
    const std::string dump = (dir.path() / "out.json").string();
    ASSERT_EQ(RunGame("--headless --autoplay --frames 260 --data-dir " + dir.str() +
                      " --dump-scene " + dump + " --dump-at 100,250"),
              0);
    const auto at100 = BoatPlace((dir.path() / "out-100.json").string());
    const auto at250 = BoatPlace((dir.path() / "out-250.json").string());
    ASSERT_EQ(at100.size(), 3u);
    ASSERT_EQ(at250.size(), 3u);
    EXPECT_NE(at100, at250);
    EXPECT_FALSE(BoatPlace(dump).empty());  // and the quit dump as before
    // Renderers show what they draw with now.
    const std::string text = ReadAll(dir.path() / "out-250.json");
    EXPECT_NE(text.find("\"live\""), std::string::npos);
    EXPECT_NE(text.find("\"localScale\""), std::string::npos);
}

// Level 1 from the start with the stick held from frame 61 on, `degrees` clockwise from
// straight up; the local place of `path` (the boat's by default) after `frames` frames.
std::vector<float> AfterHeldStick(float degrees, int frames, const std::string& path = "Boat") {
    TempDir dir;
    const std::string rec = (dir.path() / "held.rec").string();
    const float a = degrees * 3.14159265f / 180;
    // Recorded pointer positions count y upwards.
    std::string text = "canalsweep-record 1\nseed 0\ntime-scale 1\n";
    for (int f = 0; f <= frames; ++f) {
        if (f == 60) text += "pd 0 225 400\n";
        if (f == 61)
            text += "pm 0 " + std::to_string(225 + 120 * std::sin(a)) + " " +
                    std::to_string(400 + 120 * std::cos(a)) + "\n";
        text += "f " + std::to_string(f) + " 0.016666668 450 800\n";
    }
    testing_support::WriteFile(rec, text);
    const std::string dump = (dir.path() / "out.json").string();
    const std::string at = std::to_string(frames);
    if (RunGame("--headless --data-dir " + dir.str() + " --replay " + rec + " --dump-scene " +
                dump + " --dump-at " + at) != 0)
        return {};
    return PlaceOf((dir.path() / ("out-" + at + ".json")).string(), path);
}

// Up-left at 42-43 degrees the boat meets the canal mouth's corner at (-13, 14) nearly
// head-on; it slides off the point, up the canal or along the basin's wall, instead of
// stopping on it.
TEST(ReplayProgram, BoatSteeredAtTheCanalMouthCornerSlidesOff) {
    for (float degrees : {-42.f, -42.5f, -43.f}) {
        SCOPED_TRACE(degrees);
        const auto p = AfterHeldStick(degrees, 300);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_TRUE(p[2] > 16 || p[0] < -16) << p[0] << ", " << p[2];
    }
}

// Straight down into the basin's wall at z = -24 the collector's arms and net, which reach
// 9.75 m ahead of the boat's middle in open water, slide back along the hull instead of
// reaching through the stone onto the grass.
TEST(ReplayProgram, TheCollectorsArmsAndNetStayOnTheWaterSideOfAWall) {
    const auto boat = AfterHeldStick(180, 300);
    ASSERT_EQ(boat.size(), 3u);
    const struct {
        const char* path;
        float halfLength;  // of the part, metres along the boat
    } parts[] = {{"Boat/CollectShip/Collector/ArmLeft", 2.25f},
                 {"Boat/CollectShip/Collector/ArmRight", 2.25f},
                 {"Boat/CollectShip/Collector/Net", 1.8f}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.path);
        const auto p = AfterHeldStick(180, 300, part.path);
        ASSERT_EQ(p.size(), 3u);
        // Heading straight down, the collector (7.5 m ahead of the middle) points to -z.
        const float front = boat[2] - (7.5f + p[2] + part.halfLength);
        EXPECT_GE(front, -24.0f);
    }
}

TEST(ReplayProgram, WindowedRunWithoutDisplayFailsPointingAtHeadless) {
    TempDir dir;
    const std::string err = (dir.path() / "err.txt").string();
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CS_GAME_EXE) +
                            " --frames 5 --data-dir " + dir.str() + " >/dev/null 2>" + err;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = ReadAll(err);
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

TEST(ReplayProgram, HelpListsEveryOptionAndSubCommand) {
    TempDir dir;
    const std::string out = (dir.path() / "help.txt").string();
    ASSERT_EQ(std::system((std::string(CS_GAME_EXE) + " --help >" + out).c_str()), 0);
    const std::string text = ReadAll(out);
    for (const char* word : {"--headless", "--frames", "--dt", "--data-dir", "--assets", "--seed",
                             "--scene", "--dump-scene", "--screenshot", "--size", "--safe-area",
                             "--stats", "--autoplay", "--until-level", "--log-level", "--shadows", "--record",
                             "--replay", "--dump-at", "--time-scale", "--dev", "save show",
                             "save set"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace

namespace {

// Under a display with SDL's dummy audio driver the windowed game opens the mixer and runs.
TEST(WindowRunTest, WindowedGameOpensTheMixerOnTheDummyDriver) {
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::string err = (dir.path() / "err.txt").string();
    const std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(CS_GAME_EXE) +
                            " --frames 90 --data-dir " + dir.str() + " >/dev/null 2>" + err;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(err);
    EXPECT_NE(ReadAll(err).find("audio: mixer opened"), std::string::npos) << ReadAll(err);
}

}  // namespace
