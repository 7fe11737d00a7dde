// F5 for content authors: broken content is reported in the log and on screen and the run
// goes on; clean content reloads the level scene from disk.
#include "app/dev_reload.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/ui/panel_manager.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

TEST(DevReloadTest, BrokenContentIsShownAndCleanContentReloadsTheLevel) {
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    // Works on a copy because the test damages a level file and later puts it back.
    fs::copy(CS_ASSETS_DIR, assets, fs::copy_options::recursive);
    // Set before the world is created, so that anything the game saves lands in the temporary
    // folder.
    engine::Application::SetPersistentDataPath((dir.path()).string());
    testing_support::TestWorld w(assets.string());
    ASSERT_TRUE(w.world().OpenScene(0));
    // The level comes up some steps after scene 0 opens. The limit of 600 steps makes a failed
    // load end in the assertion below instead of an endless loop.
    for (int i = 0; i < 600 && !game::PanelManager::manager; ++i) w.Step();
    ASSERT_TRUE(game::PanelManager::manager);

    const fs::path level = assets / "resources" / "Levels" / "Level 1.json";
    // Keeps the original text so that the file can be restored exactly.
    std::string text;
    {
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    testing_support::WriteFile(level, "{\"name\": \"Level 1\", \"children\": [");  // cut short

    app::DevReload dev;
    w.KeyDown("f5");
    // BeforeFrame runs ahead of the step while the key is down, which is how F5 reaches the
    // reload.
    dev.BeforeFrame(w.world());
    w.Step();
    w.KeyUp("f5");
    ASSERT_FALSE(dev.problems().empty());
    EXPECT_NE(dev.problems()[0].find("Level 1.json"), std::string::npos) << dev.problems()[0];
    EXPECT_TRUE(w.LogContains("dev: content has"));
    engine::Object* box = engine::FindObject("DevMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeSelf());
    const auto* label = box->transform().Find("Box/Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_NE(label->text.find("resources/Levels/Level 1.json"), std::string::npos) << label->text;
    w.Step(30);  // the run goes on with the level it had
    EXPECT_TRUE(game::PanelManager::manager);

    testing_support::WriteFile(level, text);
    // The log may already hold "scene: loaded 1" from the first start, and the wait below would
    // then end without any reload.
    w.ClearLog();
    // Calls the reload directly, without the key; it returns true when the content has no
    // problems.
    EXPECT_TRUE(dev.Reload(w.world()));
    EXPECT_TRUE(dev.problems().empty());
    // The message box found earlier is hidden, not destroyed, so its pointer can still be read
    // here.
    EXPECT_FALSE(box->activeSelf());
    // The scene is loaded during later steps, not inside Reload, so the test steps until the log
    // shows it, at most 300 times.
    for (int i = 0; i < 300 && !w.LogContains("scene: loaded 1"); ++i) w.Step();
    EXPECT_TRUE(w.LogContains("scene: loaded 1"));
}

}  // namespace
