// The hub: starting and ending games, the end delay, saving, and its small utilities.
#include "engine/core/time.h"
#include "game/framework/load_script.h"
#include "game/framework/sa.h"
#include "game/framework/save_file.h"
#include "game/services/event_script.h"
#include "game/services/vibration.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

namespace {

using game::SA;
using testing_support::TempDir;
using testing_support::TestWorld;

// One scene for the whole fixture: an SA object and a Canvas with five children, each holding a
// different panelType. Tests look panels up by object name, as in "Canvas/Win", so renaming a
// child here breaks those lookups.
const char* kLevel = R"({"objects": [
    {"name": "Hub", "components": [{"type": "SA"}]},
    {"name": "Canvas", "components": [{"type": "PanelManager"}], "children": [
        {"name": "Menu", "components": [{"type": "PanelTypeHolder", "panelType": "menu"}]},
        {"name": "Game", "components": [{"type": "PanelTypeHolder", "panelType": "game"}]},
        {"name": "Win", "components": [{"type": "PanelTypeHolder", "panelType": "win"}]},
        {"name": "Lose", "components": [{"type": "PanelTypeHolder", "panelType": "lose"}]},
        {"name": "Level", "components": [{"type": "PanelTypeHolder", "panelType": "level"}]}]}]})";

class HubTest : public ::testing::Test {
protected:
    // The order matters: the data path must point at the fresh folder before Load, or the record
    // would be read from somewhere else. The level is then loaded and stepped once before the
    // recording listeners are added. A failed load ends SetUp, and the test body does not run.
    void SetUp() override {
        engine::Application::SetPersistentDataPath(data.str());
        SA::Hide::Load();
        ASSERT_TRUE(w.Load(kLevel));
        w.Step();
        SA::onStart->Add([this] { events.push_back("start"); });
        SA::onEnd->Add([this](bool win) { events.push_back(win ? "end:win" : "end:lose"); });
    }
    // The path must name an object of kLevel, because the result is dereferenced directly. Find
    // also has to return hidden objects, since most callers ask about panels that are switched
    // off.
    bool Active(const std::string& path) { return w.Find(path)->activeSelf(); }
    TempDir data;
    TestWorld w;
    std::vector<std::string> events;
};

TEST_F(HubTest, StartGameRunsOnceAndSwitchesPanels) {
    SA::StartGame(true);
    // The second call must be ignored while a game is running; otherwise events would hold two
    // "start" entries.
    SA::StartGame(true);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(SA::IsGame());
    EXPECT_FALSE(Active("Canvas/Menu"));
    EXPECT_TRUE(Active("Canvas/Game"));
}

TEST_F(HubTest, WinRaisesAndSavesAtOnceAndShowsThePanelAfterRealTime) {
    SA::StartGame(true);
    // With game time stopped, a delay counted in scaled time would never end, so the panel can
    // appear only if the delay runs on real time.
    engine::Time::SetTimeScale(0);
    SA::EndGame(true, 4, false, true);
    EXPECT_FALSE(SA::IsGame());
    EXPECT_EQ(events.back(), "end:win");
    EXPECT_EQ(SA::Data().level, 1);
    // This reads the file again instead of the record in memory, which proves that the save
    // happened inside EndGame and did not wait for the 4 second delay.
    EXPECT_EQ(game::LoadSaveFile(SA::Hide::savePath()).level, 1);
    w.StepSeconds(3.9);
    EXPECT_FALSE(Active("Canvas/Win"));
    // 3.9 + 0.2 = 4.1 seconds, just past the delay of 4; the check before it stood just short of
    // it.
    w.StepSeconds(0.2);
    EXPECT_TRUE(Active("Canvas/Win"));
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_FALSE(Active("Canvas/Level"));
}

TEST_F(HubTest, EndWithoutGameNeedsForceAndLosingChangesNoSave) {
    // No game is running and the third argument, force, is false, so even a win with delay 0
    // raises no event.
    SA::EndGame(true, 0, false, true);
    EXPECT_TRUE(events.empty());
    SA::EndGame(false, 0, true, true);  // forced, delay 0: panel at once
    EXPECT_EQ(events, (std::vector<std::string>{"end:lose"}));
    EXPECT_TRUE(Active("Canvas/Lose"));
    EXPECT_EQ(SA::Data().level, 0);
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::savePath()));
}

TEST_F(HubTest, NextSceneEmptiesTheLists) {
    // SetUp put a listener in each list, so finding both empty shows that NextScene removed them.
    SA::NextScene();
    EXPECT_TRUE(SA::onStart->empty());
    EXPECT_TRUE(SA::onEnd->empty());
}

// The panels listen in their own band: a rule's listener, even one added after the panel
// manager subscribed, runs before the panels switch; the end panel comes after the win is
// recorded.
TEST_F(HubTest, RulesHearTheStartAndEndBeforeThePanels) {
    std::vector<std::string> seen;
    SA::onStart->Add([&] { seen.push_back(Active("Canvas/Game") ? "game shown" : "game hidden"); });
    SA::onEnd->Add([&](bool) {
        seen.push_back(Active("Canvas/Win") ? "win shown" : "win hidden");
        seen.push_back("rules: level " + std::to_string(SA::Data().level));
    });
    // This listener asks for the panel band, while the two above use the default one. The default
    // band still sees level 0 and this one sees level 1, so the win is recorded between the two
    // bands.
    SA::onEnd->Add([&](bool) { seen.push_back("panels: level " + std::to_string(SA::Data().level)); },
                   SA::kPanelBand);
    SA::StartGame(true);
    EXPECT_TRUE(Active("Canvas/Game"));
    // Delay 0 shows the win panel before EndGame returns, so it can be checked without stepping
    // the world.
    SA::EndGame(true, 0, false, true);
    EXPECT_TRUE(Active("Canvas/Win"));
    EXPECT_EQ(seen, (std::vector<std::string>{"game hidden", "win hidden", "rules: level 0",
                                              "panels: level 1"}));
}

TEST_F(HubTest, ReloadEmptiesListenersThenLoads) {
    SA::ReloadScene(1);  // no fade overlay here: the action runs at once
    EXPECT_TRUE(SA::onStart->empty());
    EXPECT_TRUE(SA::onEnd->empty());
}

TEST_F(HubTest, SaveWritesDefaultsOfAFreshRecordAndNothingWhenSavingIsOff) {
    SA::ResetRecord();
    SA::Save();
    EXPECT_EQ(game::LoadSaveFile(SA::Hide::savePath()), game::SaveData{});
    // The file just written is deleted so that the last existence check can only be about the save
    // made with saving off.
    std::filesystem::remove(SA::Hide::savePath());
    SA::State().settings->loadSettings.loadSaveData = false;
    // With loadSaveData off, Load still marks the record as loaded; only the file is left out.
    SA::Hide::Load();
    EXPECT_TRUE(SA::State().recordLoaded);
    SA::SetLevel(5);
    SA::Save();
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::savePath()));
    // The flag is put back by hand because the fixture does not do it. The checks above are
    // EXPECTs, so this line runs even when one of them fails.
    SA::State().settings->loadSettings.loadSaveData = true;
}

TEST_F(HubTest, FirstStartGivesTheDefaultRecordAndASavedOneComesBack) {
    const game::SaveData& d = SA::Data();
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.coins, 0);
    EXPECT_EQ(d.capacityMagnet, 10);
    EXPECT_EQ(d.capacityCollect, 10);
    EXPECT_EQ(d.capacityOil, 10);
    EXPECT_EQ(d.capacitySaw, 20);
    EXPECT_EQ(d.trashes.Count(), 0);
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::savePath()));  // nothing created by loading
    SA::Hide::State().record.coins = 77;
    SA::Save();
    // The record in memory is wiped first, so the 77 coins can only come back from the file.
    SA::Hide::State().record = {};
    SA::Hide::Load();
    EXPECT_EQ(SA::Data().coins, 77);
}

// The record's writers saturate at the 32-bit ends and touch only their own field.
TEST(HubRecordTest, WritersSaturateAndKeepToTheirField) {
    TestWorld w;
    using D = game::SaveData;
    // Each row seeds one field with start, runs write once and names the value that field must
    // then hold.
    struct Case {
        const char* name;
        std::int32_t D::*field;
        std::int32_t start;
        std::function<void()> write;
        std::int32_t expected;
    };
    // Sums that leave the 32-bit range stop at its ends: INT32_MAX - 1 plus 5 stays at INT32_MAX.
    // Spending INT32_MIN from 0 would give 2147483648, one too many, so it stops at 2147483647.
    // RaiseUpgrade ignores a field that is not an upgrade, so coins stay at 7.
    const Case cases[] = {
        {"add", &D::coins, 5, [] { SA::AddCoins(10); }, 15},
        {"add past the top", &D::coins, INT32_MAX - 1, [] { SA::AddCoins(5); }, INT32_MAX},
        {"spend", &D::coins, 50, [] { SA::SpendCoins(30); }, 20},
        {"spend past the bottom", &D::coins, INT32_MIN + 1, [] { SA::SpendCoins(5); }, INT32_MIN},
        {"spend the lowest price", &D::coins, 0, [] { SA::SpendCoins(INT32_MIN); }, INT32_MAX},
        {"level start", &D::levelStarts, 2, [] { SA::CountLevelStart(); }, 3},
        {"level start at the top", &D::levelStarts, INT32_MAX, [] { SA::CountLevelStart(); },
         INT32_MAX},
        {"capacity", &D::capacityOil, 10, [] { SA::RaiseUpgrade(&D::capacityOil, 5); }, 15},
        {"range at the top", &D::rangeSaw, INT32_MAX,
         [] { SA::RaiseUpgrade(&D::rangeSaw, 1); }, INT32_MAX},
        {"no upgrade field", &D::coins, 7, [] { SA::RaiseUpgrade(&D::coins, 100); }, 7},
        {"set level", &D::level, 3, [] { SA::SetLevel(9); }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SA::ResetRecord();
        SA::Hide::State().record.*c.field = c.start;
        // The expected record is a copy of the whole seeded record with one field changed, so a
        // writer that touches any other field fails the comparison.
        D expected = SA::Data();
        expected.*c.field = c.expected;
        c.write();
        EXPECT_EQ(SA::Data(), expected);
    }
    // A list made with capacity 4 has room but no flags, so index 0 is out of range and setting it
    // must not add one.
    SA::SetTrashFlags(game::BoolList(4));
    SA::SetTrashFlag(0, true);
    EXPECT_TRUE(SA::Data().trashes.Count() == 0 && SA::Data().trashes.Capacity() == 4);
    SA::ResetRecord();
    EXPECT_EQ(SA::Data(), D{});
}

TEST(HubUtilityTest, ColoursAndPaths) {
    // Hue is in degrees and the other three in percent, so an alpha of 50 becomes 0.5.
    const engine::Color red = SA::HSVToRGB360(0, 100, 100, 50);
    EXPECT_EQ(red, (engine::Color{1, 0, 0, 0.5f}));
    // Here all parts run from 0 to 1, and a hue of 1/3 is pure green. A float cannot hold 1/3
    // exactly, hence the tolerance.
    const engine::Color c = SA::HSVToRGB(1.0f / 3, 1, 1, 1);
    EXPECT_NEAR(c.g, 1, 1e-5);
    EXPECT_NEAR(c.r, 0, 1e-5);
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "A", "children": [{"name": "B",
        "children": [{"name": "C"}]}]}]})"));
    EXPECT_EQ(SA::GetHierachyPath(w.Find("A/B/C")->transform()), "A/B/C");
    EXPECT_EQ(SA::GetHierachyPath(w.Find("A")->transform()), "A");
}

}  // namespace
