// The preferences file: values last across a reload, a broken file gives the defaults with
// one log line and is replaced, keys are plain names.
#include "engine/platform/player_prefs.h"

#include "engine/core/time.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace Prefs = engine::PlayerPrefs;
using testing_support::TempDir;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data path and the loaded preferences are shared by the whole process, so the old
        // path is kept for TearDown. The new path must be set before Reload, or the values would
        // come from the old folder.
        previous = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir.str());
        Prefs::Reload();
    }
    void TearDown() override {
        engine::Application::SetPersistentDataPath(previous);
        Prefs::Reload();
    }
    std::string File() const { return (dir.path() / "prefs.json").string(); }
    TempDir dir;
    std::string previous;
};

TEST_F(PlayerPrefsTest, ValuesLastAcrossAReloadAndLeaveNoTemporaryFiles) {
    EXPECT_FALSE(Prefs::HasKey("music"));
    EXPECT_EQ(Prefs::GetInt("music", 1), 1);
    ASSERT_TRUE(Prefs::SetInt("music", 0));
    // Written as a subtraction because 2147483648 does not fit an int literal; the value is the
    // lowest int.
    ASSERT_TRUE(Prefs::SetInt("sound", -2147483647 - 1));
    ASSERT_TRUE(Prefs::SetInt("vibration", 1));
    // Without the reload the values could come from memory and would say nothing about the file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("music", 1), 0);
    EXPECT_EQ(Prefs::GetInt("sound", 1), -2147483647 - 1);
    EXPECT_TRUE(Prefs::HasKey("vibration"));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "prefs.json");
    }
    EXPECT_EQ(files, 1);
    // Not the save file's business.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.data"));
}

TEST_F(PlayerPrefsTest, BrokenFileGivesDefaultsWithOneLogLineAndIsReplaced) {
    // The last text does contain music 0 but lacks its closing brace. Getting the default 1 shows
    // that nothing from a half-read file is used.
    const char* broken[] = {"", "not json", "[1, 2]", R"({"music": "off"})", R"({"music": 1.5})",
                            R"({"music": 99999999999})", R"({"bad key!": 1})", "{\"music\": 0"};
    for (const char* text : broken) {
        // A new world for each text starts with its own log, so the count below covers this one
        // load.
        testing_support::TestWorld w;
        testing_support::WriteFile(File(), text);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("music", 1), 1) << text;
        int lines = 0;
        for (const std::string& l : w.log()) lines += l.find("prefs: " + File()) != std::string::npos;
        EXPECT_EQ(lines, 1) << text;
        std::ifstream in(File());
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // No value has been set, so loading alone must have put the empty object in place of the
        // broken text.
        EXPECT_EQ(now, "{}\n") << text;
    }
}

TEST_F(PlayerPrefsTest, ABrokenFileIsKeptBesideTheNewOne) {
    testing_support::TestWorld w;
    testing_support::WriteFile(File(), "{\"music\": ");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("music", 1), 1);
    std::vector<std::string> kept;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    // The kept file must hold the broken text unchanged, so that what the player had can still be
    // looked at.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"music\": ");
    EXPECT_TRUE(w.LogContains("kept it as " + kept[0]));
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a reader
// that did not look at the file type first would hang here instead of failing.
TEST_F(PlayerPrefsTest, WhatIsNoRegularFileIsNeitherWaitedForNorReadNorTouchedAndNothingHugeIsRead) {
    namespace fs = std::filesystem;
    TempDir outside;
    fs::create_directory(outside.path() / "folder");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* log;
    };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }, "not a regular file"},
        {"link to a device", [&] { fs::create_symlink("/dev/zero", File()); }, "not a regular file"},
        {"link to a folder", [&] { fs::create_symlink(outside.path() / "folder", File()); }, "a folder"},
        {"link to nothing outside", [&] { fs::create_symlink(outside.path() / "nothing", File()); },
         "outside"},
        // 8 GB that take no room: refused by its size, kept aside like any broken file.
        {"huge file", [&] { testing_support::WriteFile(File(), ""); fs::resize_file(File(), 8ull << 30); },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        // Clears what the last case left. On a link this removes the link and not its target.
        fs::remove(File());
        c.make();
        // symlink_status looks at the link itself, where status would follow it. The check after
        // SetInt can therefore tell a link that was kept from one replaced by a regular file.
        const auto type = fs::symlink_status(File()).type();
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("music", 1), 1);
        EXPECT_TRUE(w.LogContains(c.log));
        Prefs::SetInt("music", 0);
        EXPECT_EQ(fs::symlink_status(File()).type(), type);
        // A write that followed the dangling link would have created this target, and one that
        // went into the linked folder would leave an entry there.
        EXPECT_FALSE(fs::exists(outside.path() / "nothing"));
        EXPECT_TRUE(fs::is_empty(outside.path() / "folder"));
    }
}

TEST_F(PlayerPrefsTest, KeysArePlainNames) {
    testing_support::TestWorld w;
    for (const char* bad : {"", "a b", "../x", "sound\n", "\"q\""})
        EXPECT_FALSE(Prefs::SetInt(bad, 1)) << bad;
    // Dots, underscores and digits are part of a plain name; the refused keys above have spaces,
    // slashes, quotes, a line break or nothing at all.
    EXPECT_TRUE(Prefs::SetInt("ui.scale_2", 3));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

}  // namespace
