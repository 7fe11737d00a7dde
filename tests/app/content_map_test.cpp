// The level map: marks land where the content puts them, and the program writes the picture.
#include "app/content_map.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Read in place and never written to; pictures go to a temporary folder.
const std::string kFixture = std::string(CS_TESTDATA_DIR) + "/content";

// Uses the map's own conversion from world to pixels, so the tests hold no scale or offset. The
// cast drops the fraction: 12.9 reads pixel 12.
app::Rgba At(const app::LevelMap& map, engine::Vec3 world) {
    const engine::Vec2 p = map.Pixel(world);
    return map.canvas.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

TEST(ContentMapTest, MarksSitWhereTheLevelPutsThem) {
    std::string error;
    // The level is given by its number here; the full resource name, as in "Levels/Level 1", works
    // as well.
    const auto map = app::DrawLevelMap(kFixture, "2", error);
    ASSERT_TRUE(map) << error;
    struct Case {
        const char* what;
        engine::Vec3 world;
        app::Rgba expected;
    };
    // Colours must match exactly, so a point has to lie inside its mark, and the water and land
    // points have to be clear of marks. Those two share z 50 and differ in x, 10 against 30, with
    // the bank between them.
    const Case cases[] = {
        {"open water", {10, 0, 50}, {33, 120, 194}},
        {"land past the bank", {30, 0, 50}, {111, 191, 74}},
        {"plastic P0", {-8, 0, 20}, {236, 64, 122}},
        {"metal M0", {5, 0, 30}, {255, 152, 0}},
        {"boat start", {0, 0, 0.5f}, {245, 245, 245}},
    };
    for (const Case& c : cases) {
        const app::Rgba got = At(*map, c.world);
        // Compared as ints so that a failure prints readable numbers. Alpha is left out.
        EXPECT_EQ((std::array<int, 3>{got.r, got.g, got.b}),
                  (std::array<int, 3>{c.expected.r, c.expected.g, c.expected.b}))
            << c.what;
    }
    // The changer's pad tints the water under it towards the magnet's colour.
    const app::Rgba pad = At(*map, {2, 0, 42});
    // Plain water has a red value of 33, so more than 100 means that the pad was blended over it.
    EXPECT_GT(pad.r, 100) << "changer pad";
    // The legend beside the map is drawn on its dark panel.
    EXPECT_GT(map->canvas.width(), static_cast<int>(map->Pixel({20, 0, 0}).x) + 300);
}

TEST(ContentMapTest, ProgramWritesThePictureAndRefusesBadUse) {
    testing_support::TempDir dir;
    // The name contains a space, so the commands below put quotes around it.
    const std::string png = (dir.path() / "level 2.png").string();
    const auto run = [](const std::string& args) {
        const std::string cmd = std::string(CS_GAME_EXE) + " content map " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string assets = " --assets " + kFixture;
    // 0 means the picture was written, 1 that a well-formed command could not be carried out, and
    // 2 that the command line was wrong, which includes an assets folder that does not exist.
    const std::pair<std::string, int> cases[] = {
        {"2 --out '" + png + "'" + assets, 0},
        {"\"Levels/Level 1\" --out '" + png + "'" + assets, 0},
        {"9 --out '" + png + "'" + assets, 1},                              // no such level
        {"../scenes/level --out '" + png + "'" + assets, 1},                // leaves resources
        {"2 --out '" + (dir.path() / "no/such/dir.png").string() + "'" + assets, 1},
        {"2" + assets, 2},                                                  // no --out
        {"2 --out x.png --bogus", 2},
        {"2 --out x.png --assets '" + (dir.path() / "missing").string() + "'", 2},
    };
    for (const auto& [args, code] : cases) EXPECT_EQ(run(args), code) << args;
    // The first two cases write this file, and later failing ones name the same path, so this also
    // shows that a failed run does not remove or empty it.
    EXPECT_GT(fs::file_size(png), 1000u);
}

}  // namespace
