// The hub: starting and ending games, the end delay, saving, and its small utilities.
#include "engine/core/time.h"
#include "game/framework/load_script.h"
#include "game/framework/sa.h"
#include "game/framework/save_file.h"
#include "game/services/event_script.h"
#include "game/services/vibration.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using game::SA;
using testing_support::TempDir;
using testing_support::TestWorld;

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
    void SetUp() override {
        engine::Application::SetPersistentDataPath(data.str());
        SA::Hide::Load();
        ASSERT_TRUE(w.Load(kLevel));
        w.Step();
        SA::onStart->Add([this] { events.push_back("start"); });
        SA::onEnd->Add([this](bool win) { events.push_back(win ? "end:win" : "end:lose"); });
    }
    bool Active(const std::string& path) { return w.Find(path)->activeSelf(); }
    TempDir data;
    TestWorld w;
    std::vector<std::string> events;
};

TEST_F(HubTest, StartGameRunsOnceAndSwitchesPanels) {
    SA::StartGame(true);
    SA::StartGame(true);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(SA::IsGame());
    EXPECT_FALSE(Active("Canvas/Menu"));
    EXPECT_TRUE(Active("Canvas/Game"));
}

TEST_F(HubTest, WinRaisesAndSavesAtOnceAndShowsThePanelAfterRealTime) {
    SA::StartGame(true);
    engine::Time::SetTimeScale(0);
    SA::EndGame(true, 4, false, true);
    EXPECT_FALSE(SA::IsGame());
    EXPECT_EQ(events.back(), "end:win");
    EXPECT_EQ(SA::SaveData->level, 1);
    EXPECT_EQ(game::LoadSaveFile(SA::Hide::savePath()).level, 1);
    w.StepSeconds(3.9);
    EXPECT_FALSE(Active("Canvas/Win"));
    w.StepSeconds(0.2);
    EXPECT_TRUE(Active("Canvas/Win"));
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_FALSE(Active("Canvas/Level"));
}

TEST_F(HubTest, EndWithoutGameNeedsForceAndLosingChangesNoSave) {
    SA::EndGame(true, 0, false, true);
    EXPECT_TRUE(events.empty());
    SA::EndGame(false, 0, true, true);  // forced, delay 0: panel at once
    EXPECT_EQ(events, (std::vector<std::string>{"end:lose"}));
    EXPECT_TRUE(Active("Canvas/Lose"));
    EXPECT_EQ(SA::SaveData->level, 0);
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::savePath()));
}

TEST_F(HubTest, ReloadEmptiesListenersThenLoads) {
    SA::ReloadScene(1);  // no fade overlay here: the action runs at once
    EXPECT_TRUE(SA::onStart->empty());
    EXPECT_TRUE(SA::onEnd->empty());
}

TEST_F(HubTest, SaveWritesDefaultsWithoutRecordAndNothingWhenSavingIsOff) {
    SA::SaveData = nullptr;
    SA::Save();
    EXPECT_FALSE(SA::SaveData);
    EXPECT_EQ(game::LoadSaveFile(SA::Hide::savePath()), game::SaveData{});
    std::filesystem::remove(SA::Hide::savePath());
    SA::Settings->loadSettings.loadSaveData = false;
    SA::Hide::Load();
    ASSERT_TRUE(SA::SaveData);
    SA::SaveData->level = 5;
    SA::Save();
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::savePath()));
    SA::Settings->loadSettings.loadSaveData = true;
}

TEST_F(HubTest, FirstStartGivesTheDefaultRecordAndASavedOneComesBack) {
    const game::SaveData& d = *SA::SaveData;
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.coins, 0);
    EXPECT_EQ(d.capacityMagnet, 10);
    EXPECT_EQ(d.capacityCollect, 10);
    EXPECT_EQ(d.capacityOil, 10);
    EXPECT_EQ(d.capacitySaw, 20);
    EXPECT_EQ(d.trashes.Count(), 0);
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::savePath()));  // nothing created by loading
    SA::SaveData->coins = 77;
    SA::Save();
    SA::SaveData = nullptr;
    SA::Hide::Load();
    EXPECT_EQ(SA::SaveData->coins, 77);
}

TEST(HubUtilityTest, ColoursAndPaths) {
    const engine::Color red = SA::HSVToRGB360(0, 100, 100, 50);
    EXPECT_EQ(red, (engine::Color{1, 0, 0, 0.5f}));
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
