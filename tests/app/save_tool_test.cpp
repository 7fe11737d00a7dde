/*
 * Drives the save tool in-process by passing it argument lists and checking its exit code, its two
 * output streams and the files it leaves on disk. The fixture gives each test a fresh temporary
 * folder and a runner that captures what the tool prints. Successful runs are compared with
 * reference files or with the loaded save, while failing runs must return 2, name the problem and
 * leave the file's bytes as they were.
 */
#include "engine/core/log.h"
#include "engine/platform/data_dir_lock.h"
#include "game/framework/save_file.h"

#include "support/test_data.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// NOTE: app/ is built only into the game program, not into a library the test runner links,
// so the tool is compiled into this test directly.
#include "app/save_tool.h"

namespace {

namespace fs = std::filesystem;

// What lies in `dir` besides the folder's lock, which `save set` takes as the game does and
// leaves behind as the game does.
std::ptrdiff_t FilesBesideTheLock(const std::string& dir) {
    std::ptrdiff_t n = 0;
    // The walk is not recursive, so a subfolder would count as one entry. Each comparison adds 0
    // or 1: a folder with the lock and save.data gives 1.
    for (const auto& entry : fs::directory_iterator(dir))
        n += entry.path().filename() != engine::DataDirLock::kFileName;
    return n;
}

// Binary mode keeps every byte, so comparisons also cover line endings. A file that can't be
// opened reads as empty text, not as an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TestData(const std::string& name) {
    return testing_support::TestDataPath("save/" + name);
}

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cs_tool_XXXXXX").string();
        // mkdtemp replaces the X's in place, so the folder's real name is in `pattern` only after
        // this call. `dir` and `file` must be set afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir + "/save.data";
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        // The switch is global to the process, so it is turned back on for tests that run later in
        // the same program.
        engine::Log::SetStderr(true);
        fs::remove_all(dir);
    }
    // Takes the arguments by value because `argv` points into these strings, which must stay alive
    // and unmoved until the tool returns. The first entry is "save", with no program name before
    // it.
    int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // Both streams are emptied first, so checks after a run see that run's text alone.
        out.str("");
        err.str("");
        return app::RunSaveTool(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    std::string dir;
    std::string file;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SaveToolTest, ShowPrintsTheReferenceJsonExactly) {
    for (const char* name : {"default", "progress", "maxed"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run({"save", "show", TestData(std::string(name) + ".data")}), 0) << err.str();
        EXPECT_EQ(out.str(), ReadText(TestData(std::string(name) + ".json")));
    }
}

TEST_F(SaveToolTest, SetCreatesFromTheDefaultAndChangesFieldsByName) {
    // These values have to match progress.json, which the output is compared with below; change
    // them together.
    ASSERT_EQ(Run({"save", "set", file, "coins=120", "level=3", "privacyPolicyAccepted=true",
                   "trashes=1,0,1", "lastProgress=0.5", "levelStarts=7", "capacityCollect=15",
                   "rangeCollect=1"}),
              0)
        << err.str();
    // A list built by adding three flags: room for 4, counter 3.
    game::SaveData saved = game::LoadSaveFile(file);
    EXPECT_EQ(saved.trashes.Capacity(), 4);
    EXPECT_EQ(saved.trashes.Version(), 3);
    ASSERT_EQ(Run({"save", "show", file}), 0);
    EXPECT_EQ(out.str(), ReadText(TestData("progress.json")));

    // Works on the file saved above. An empty value is a valid empty list for `trashes`, though it
    // is an error for a number, and the coins value is the lowest a 32-bit integer can hold.
    ASSERT_EQ(Run({"save", "set", file, "trashes=", "coins=-2147483648", "lastProgress=-1e-3"}), 0)
        << err.str();
    ASSERT_EQ(Run({"save", "show", file}), 0);
    EXPECT_NE(out.str().find("\"coins\":-2147483648,"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"trashes\":[],\"lastProgress\":-0.001}"), std::string::npos)
        << out.str();
}

// `message` needs to be only a part of what the tool prints to its error stream.
struct BadRun {
    std::vector<std::string> args;  // "FILE" stands for the test's file
    const char* message;
};

TEST_F(SaveToolTest, BadInputExitsWithTwoAndLeavesTheFileAlone) {
    // The numeric cases sit just past the limits: 2147483648 is one above the largest 32-bit
    // integer, and 1e39 exceeds the largest float, about 3.4e38.
    const std::vector<BadRun> cases = {
        {{"save"}, "missing arguments"},
        {{"save", "show"}, "missing arguments"},
        {{"save", "drop", "FILE"}, "unknown command 'drop'"},
        {{"save", "show", "FILE", "extra"}, "takes only FILE"},
        {{"save", "set", "FILE"}, "no key=value"},
        {{"save", "set", "FILE", "gold=1"}, "unknown key 'gold'"},
        {{"save", "set", "FILE", "coins"}, "'coins' is not key=value"},
        {{"save", "set", "FILE", "coins=12x"}, "coins: '12x' is not an integer"},
        {{"save", "set", "FILE", "coins="}, "coins: '' is not an integer"},
        {{"save", "set", "FILE", "coins=2147483648"}, "outside -2147483648..2147483647"},
        {{"save", "set", "FILE", "level=-2147483649"}, "outside"},
        {{"save", "set", "FILE", "coins=99999999999999999999999"}, "outside"},
        {{"save", "set", "FILE", "privacyPolicyAccepted=yes"}, "is not true or false"},
        {{"save", "set", "FILE", "trashes=1,2"}, "'2' is not 1, 0, true or false"},
        {{"save", "set", "FILE", "trashes=1,"}, "empty entry"},
        {{"save", "set", "FILE", "lastProgress=abc"}, "not a finite 32-bit float"},
        {{"save", "set", "FILE", "lastProgress=1e39"}, "not a finite 32-bit float"},
        {{"save", "set", "FILE", "lastProgress=nan"}, "not a finite 32-bit float"},
        // A good assignment before a bad one is not written either.
        {{"save", "set", "FILE", "level=9", "coins=x"}, "coins"},
    };
    // Starts from a real save, so a partial write would show: the last case would turn level 5
    // into 9.
    ASSERT_EQ(Run({"save", "set", file, "level=5"}), 0);
    const std::string before = ReadText(file);
    // Each case is copied because the list is const and FILE is replaced in the arguments.
    for (auto c : cases) {
        for (auto& a : c.args) {
            if (a == "FILE") a = file;
        }
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(ReadText(file), before);
        // Nothing else appeared next to it.
        EXPECT_EQ(FilesBesideTheLock(dir), 1);
    }
}

TEST_F(SaveToolTest, UnreadableFilesAreReportedAndNotTouched) {
    const std::string missing = dir + "/none.data";
    EXPECT_EQ(Run({"save", "show", missing}), 2);
    EXPECT_NE(err.str().find(missing + ": no such file"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(missing));

    { std::ofstream(file) << "garbage"; }
    EXPECT_EQ(Run({"save", "show", file}), 2);
    EXPECT_NE(err.str().find("does not start with a header"), std::string::npos) << err.str();
    // An existing file that can't be parsed stops `set`, whereas a missing one is created from the
    // default.
    EXPECT_EQ(Run({"save", "set", file, "coins=1"}), 2);
    EXPECT_NE(err.str().find(file), std::string::npos) << err.str();
    EXPECT_EQ(ReadText(file), "garbage");
    // Has to come before the FIFO is made, which would raise the count to 2.
    EXPECT_EQ(FilesBesideTheLock(dir), 1);

    // A FIFO would block both tools forever if they opened it.
    const std::string fifo = dir + "/fifo.data";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& args : {std::vector<std::string>{"save", "show", fifo},
                             std::vector<std::string>{"save", "set", fifo, "coins=1"}}) {
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find(fifo + ": not a regular file"), std::string::npos) << err.str();
        // Still being a FIFO shows that the tool did not put a regular file in its place.
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

}  // namespace
