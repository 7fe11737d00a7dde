// --level-log: the figures of each level the autopilot plays, as the balance script reads them.
#include "app/level_tally.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The arguments go through the shell, so quotes inside them are parsed there. A status that is not
// a normal exit becomes -1, which matches none of the codes expected below.
int RunGame(const std::string& args) {
    const std::string cmd = std::string(CS_GAME_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Splits at each comma with no notion of quoting: "a,,b" gives three fields with an empty middle
// one, while "a,b," gives two, because getline finds nothing after the last comma.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

TEST(LevelLogTest, AWonLevelIsOneLineOfItsFigures) {
    testing_support::TempDir dir;
    const std::string csv = (dir.path() / "levels.csv").string();
    ASSERT_EQ(RunGame("--headless --autoplay --data-dir " + dir.str() + "/data --until-level 1 "
                      "--frames 20000 --level-log '" + csv + "'"),
              0);
    std::ifstream in(csv);
    std::string header, row, extra;
    ASSERT_TRUE(std::getline(in, header));
    EXPECT_EQ(header, app::LevelTally::Header());
    ASSERT_TRUE(std::getline(in, row));
    EXPECT_FALSE(std::getline(in, extra)) << "one level played, one line: " << extra;
    const std::vector<std::string> f = Fields(row);
    // Stops the test here on a short row, before the fixed indexes below could read past its end.
    ASSERT_EQ(f.size(), Fields(header).size()) << row;
    // level, template, loop, won
    EXPECT_EQ((std::vector<std::string>(f.begin(), f.begin() + 4)),
              (std::vector<std::string>{"1", "1", "0", "1"}));
    EXPECT_GT(std::stoll(f[4]), 0) << "frames";
    // Field 5 must follow from field 4: 3000 frames, for instance, should read as about 50
    // seconds.
    EXPECT_NEAR(std::stod(f[5]), static_cast<double>(std::stoll(f[4])) / 60.0, 0.1) << "game seconds at 1/60 s a frame";
    EXPECT_GT(std::stoll(f[6]), 0) << "coins earned";
    EXPECT_GE(std::stoi(f[10]), 1) << "sales";
}

TEST(LevelLogTest, ABadFileOrAWindowedRunIsRefused) {
    testing_support::TempDir dir;
    // The first run is headless but its log path lies in a directory that does not exist, which
    // ends in 1. The second has a usable path but lacks --headless, which ends in 2.
    const std::pair<std::string, int> cases[] = {
        {"--headless --frames 1 --data-dir " + dir.str() + " --level-log " + dir.str() +
             "/no/such/dir/levels.csv",
         1},
        {"--frames 1 --data-dir " + dir.str() + " --level-log " + dir.str() + "/levels.csv", 2},
    };
    for (const auto& [args, code] : cases) EXPECT_EQ(RunGame(args), code) << args;
}

}  // namespace
