// Pausing in the real game: focus loss stops time and sound and writes the save, Escape opens
// and closes the pause panel, quit asks the program to end.
#include "game/ui/pause_script.h"

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/ui/panel_manager.h"
#include "game/ui/settings_toggle.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using game::PauseScript;

class PauseScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        engine::Application::SetPersistentDataPath(data.str());
    }
    void TearDown() override { Reset(); }
    static void Reset() { engine::Audio::Reset(); }
    testing_support::TempDir data;
};

TEST_F(PauseScriptTest, FocusLossPausesAndSavesEscapeTogglesQuitEnds) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.world().OpenScene(0));
    for (int i = 0; i < 600 && !game::PanelManager::manager; ++i) w.Step();
    ASSERT_TRUE(game::PanelManager::manager) << "the level scene did not load";
    PauseScript* pause = PauseScript::instance.get();
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->panel.get(), nullptr);
    EXPECT_FALSE(pause->panel->activeSelf());
    const auto save = data.path() / "save.data";
    std::filesystem::remove(save);

    w.world().input().SetFocus(false);
    w.Step();
    EXPECT_TRUE(pause->isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::Audio::IsPaused());
    EXPECT_TRUE(std::filesystem::exists(save));
    const double gameTime = engine::Time::time();
    w.world().input().SetFocus(true);
    w.Step(30);
    EXPECT_EQ(engine::Time::time(), gameTime);  // game time stands still until resumed
    EXPECT_TRUE(pause->panel->activeSelf());

    w.TapKey("escape");
    EXPECT_FALSE(pause->isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::Audio::IsPaused());
    EXPECT_FALSE(pause->panel->activeSelf());
    w.Step();
    EXPECT_GT(engine::Time::time(), gameTime);

    w.TapKey("escape");
    EXPECT_TRUE(pause->isPaused);
    EXPECT_TRUE(pause->panel->activeSelf());

    // Settings from the pause panel, and back to it once the settings close.
    pause->OpenSettings();
    w.Step();
    EXPECT_FALSE(pause->panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);  // the settings card animates
    // Its sound and music switches reach the audio buses and the preferences file.
    for (game::SettingsToggle* t : engine::FindObjectsOfType<game::SettingsToggle>()) {
        if (t->key != "sound" && t->key != "music") continue;
        const auto bus = t->key == "sound" ? engine::AudioBus::Effects : engine::AudioBus::Music;
        t->SetOn(false);
        EXPECT_FALSE(engine::Audio::IsBusOn(bus)) << t->key;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(t->key, 1), 0) << t->key;
        t->SetOn(true);
        EXPECT_TRUE(engine::Audio::IsBusOn(bus)) << t->key;
    }
    int switches = 0;
    for (game::SettingsToggle* t : engine::FindObjectsOfType<game::SettingsToggle>())
        switches += t->key == "sound" || t->key == "music" || t->key == "vibration";
    EXPECT_EQ(switches, 3);
    w.TapKey("escape");  // back, as the phone's back button
    w.Step();
    EXPECT_TRUE(pause->panel->activeSelf());
    EXPECT_TRUE(pause->isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0);

    pause->Quit();
    EXPECT_TRUE(engine::Application::isQuitting());
}

}  // namespace
