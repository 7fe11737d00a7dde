// The panel manager: gathering, the menu at start, switching, duplicates, missing panels and
// their warning, and the reload operations with and without ads.
#include "game/ui/panel_manager.h"

#include "engine/core/type_info.h"
#include "game/framework/sa.h"
#include "game/services/ad_script.h"

#include "services/services_fixture.h"
#include "support/test_world.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using game::PanelManager;
using game::PanelType;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

// Splices name and type into the JSON without escaping, so neither may hold a quote or a
// backslash. The active flag is written as a bare JSON literal: Holder("Win", "win", false) gives
// an object with "active": false and one PanelTypeHolder whose panelType is "win".
std::string Holder(const std::string& name, const std::string& type, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "PanelTypeHolder", "panelType": ")" + type + R"("}]})";
}

// The manager sits below the root, a second "game" panel comes later in hierarchy order,
// "win" starts inactive, and a panel outside the manager's hierarchy is not gathered.
const std::string kLevelScene = R"({"name": "Level", "objects": [
    {"name": "UI", "children": [
        {"name": "Manager", "components": [{"type": "PanelManager"}]},
        )" + Holder("Menu", "menu") +
                                "," + Holder("Game", "game") + "," + Holder("Win", "win", false) +
                                "," + Holder("Lose", "lose") + "," + Holder("Level", "level") +
                                "," + Holder("Coins", "coins") + "," +
                                Holder("Settings", "settings") + "," + Holder("Dev", "dev") + R"(,
        {"name": "Extra", "children": [)" +
                                Holder("Game2", "game") + R"(]}]},
    )" + Holder("Elsewhere", "menu") +
                                "]}";

// Listed in hierarchy order, because Active() reports in this order and the expectations compare
// whole lists. Game2 comes last, as its parent Extra follows the direct children of UI. Elsewhere
// is left out, since it does not lie under UI.
const std::vector<std::string> kPanels = {"Menu",  "Game",     "Win", "Lose", "Level",
                                          "Coins", "Settings", "Dev", "Game2"};

// Gives each test a directory with a two-scene build, and helpers that read the result back as
// panel names and warning counts.
class PanelManagerTest : public services_test::ServicesTest {
protected:
    // The base fixture is set up first. The order in build.json fixes the scene indices:
    // start.json is 0 and level.json is 1, so swapping them would make Open() load the empty
    // scene. The files must exist before a test opens a world on this directory.
    void SetUp() override {
        ServicesTest::SetUp();
        WriteFile(assets.path() / "build.json",
                  R"({"scenes": ["scenes/start.json", "scenes/level.json"]})");
        WriteFile(assets.path() / "scenes/start.json", R"({"name": "Start", "objects": []})");
        WriteFile(assets.path() / "scenes/level.json", kLevelScene);
    }

    /// Opens the level scene and runs its first frame.
    void Open(TestWorld& w) {
        // Index 1 is the position of level.json in build.json.
        ASSERT_TRUE(w.world().OpenScene(1));
        w.Step();
        ASSERT_TRUE(PanelManager::manager);
    }

    /// Log lines that mention a panel.
    static int PanelWarnings(const TestWorld& w) {
        int n = 0;
        // Counts lines, not occurrences, and the search is case-sensitive: "SA: Panel not found:
        // menu" counts once.
        for (const std::string& l : w.log()) n += l.find("Panel") != std::string::npos ? 1 : 0;
        return n;
    }

    /// The panels that are active, in kPanels order.
    static std::vector<std::string> Active(TestWorld& w) {
        std::vector<std::string> out;
        for (const std::string& p : kPanels) {
            // Game2 is the one panel that sits a level deeper, under Extra.
            const std::string path = p == "Game2" ? "UI/Extra/Game2" : "UI/" + p;
            // Reads the panel's own flag, so an inactive parent would not change the answer.
            if (w.Find(path)->activeSelf()) out.push_back(p);
        }
        return out;
    }

    // Must outlive the worlds that read from it. As a fixture member it is destroyed after the
    // test body and its local world.
    TempDir assets;
};

using Names = std::vector<std::string>;

TEST_F(PanelManagerTest, GathersEveryPanelOfItsHierarchyAndShowsTheMenu) {
    TestWorld w(assets.str());
    Open(w);
    PanelManager& m = *PanelManager::manager;
    // Eight panels directly under UI plus Game2 make nine.
    ASSERT_EQ(m.allPanels.size(), 9u);  // inactive "win" included, "Elsewhere" not
    EXPECT_EQ(m.allPanels[0]->gameObject().name(), "Menu");
    EXPECT_EQ(m.allPanels[8]->gameObject().name(), "Game2");
    // The scene file has every panel but Win active, so Game, Lose, Settings, Dev and Game2 can
    // only be off because the manager hid them at start.
    EXPECT_EQ(Active(w), (Names{"Menu", "Level", "Coins"}));
    // This one is of type "menu" too. It keeps the state from the file because it has its own
    // root.
    EXPECT_TRUE(w.Find("Elsewhere")->activeSelf());
    EXPECT_EQ(PanelWarnings(w), 0);
}

TEST_F(PanelManagerTest, ThePanelsFollowTheGame) {
    TestWorld w(assets.str());
    Open(w);
    PanelManager& m = *PanelManager::manager;
    // The action is a plain function pointer, so its lambda can capture nothing and gets the
    // manager as a parameter.
    struct Case {
        const char* moment;
        void (*act)(PanelManager&);
        Names active;
    };
    // The rows share one world and build on each other, so their order matters. After "menu
    // requested" the panels are Menu, Level and Coins; starting swaps Menu for Game and leaves the
    // other two. "game panel over settings" needs the row before it, which left Settings open.
    const Case cases[] = {
        {"game started",
         [](PanelManager&) { game::SA::StartGame(true); },
         {"Game", "Level", "Coins"}},
        {"level won", [](PanelManager& pm) { pm.WinPanel(); }, {"Win", "Coins"}},
        {"menu requested", [](PanelManager& pm) { pm.MenuPanel(); }, {"Menu", "Level", "Coins"}},
        {"started through the manager",
         [](PanelManager& pm) { pm.StartGame(); },
         {"Game", "Level", "Coins"}},
        {"level lost", [](PanelManager& pm) { pm.LosePanel(); }, {"Lose", "Coins"}},
        {"settings opened", [](PanelManager& pm) { pm.SettingsPanel(); }, {"Settings"}},
        // The game panel does not hide all first: settings stay open.
        {"game panel over settings",
         [](PanelManager& pm) { pm.GamePanel(); },
         {"Game", "Settings"}},
        {"developer panel", [](PanelManager& pm) { pm.DevPanel(); }, {"Dev"}},
    };
    game::SA::SetIsGame(false);
    for (const Case& c : cases) {
        // Each row begins with the game flag off, whatever the row before left in it.
        game::SA::SetIsGame(false);
        c.act(m);
        EXPECT_EQ(Active(w), c.active) << c.moment;
    }
    EXPECT_EQ(PanelWarnings(w), 0);
}

TEST_F(PanelManagerTest, DuplicatesAreAllHiddenButOnlyTheFirstIsSwitched) {
    TestWorld w(assets.str());
    Open(w);
    PanelManager& m = *PanelManager::manager;
    // Start had hidden this duplicate. Switching it on by hand gives DisableAll a second "game"
    // panel to hide.
    w.Find("UI/Extra/Game2")->SetActive(true);
    m.DisableAll();
    EXPECT_EQ(Active(w), Names{});
    m.GamePanel();
    // Both "game" panels were off, and the request turns on the first in hierarchy order.
    EXPECT_EQ(Active(w), Names{"Game"});
    // Game goes off here, then Game2 is shown by hand. The next request finds Game again, although
    // it is already hidden, and never reaches Game2.
    m.Activate(PanelType::game, false);
    w.Find("UI/Extra/Game2")->SetActive(true);
    m.Activate(PanelType::game, false);  // the first one again, the second stays
    EXPECT_EQ(Active(w), Names{"Game2"});
}

TEST_F(PanelManagerTest, MissingPanelsWarnOncePerRequestWithTheirExactName) {
    TestWorld w(assets.str());
    ASSERT_TRUE(w.Load(R"({"name": "Bare", "objects": [
        {"name": "Manager", "components": [{"type": "PanelManager"}]},
        )" + Holder("Menu", "menu") +
                       "]}"));
    // By the end of this frame the manager has asked for its start panels, menu, level and coins,
    // and found none.
    w.Step();
    // The manager's own root holds no panel; the menu beside it is another root.
    EXPECT_EQ(CountLines(w, "SA: Panel not found: menu"), 1);
    EXPECT_EQ(CountLines(w, "SA: Panel not found: level"), 1);
    EXPECT_EQ(CountLines(w, "SA: Panel not found: coins"), 1);
    PanelManager& m = *PanelManager::manager;
    // The last entry is a value outside the named types. The warning then falls back to the number
    // itself, here "9".
    const std::pair<PanelType, const char*> names[] = {
        {PanelType::menu, "menu"},         {PanelType::game, "game"},
        {PanelType::win, "win"},           {PanelType::lose, "lose"},
        {PanelType::level, "level"},       {PanelType::coins, "coins"},
        {PanelType::settings, "settings"}, {PanelType::dev, "dev"},
        {static_cast<PanelType>(9), "9"}};
    for (const auto& [type, name] : names) {
        // Hiding an absent panel warns just as showing one does.
        for (bool show : {true, false}) {
            // Cleared for each request, so that a log size of one means one warning per call.
            w.ClearLog();
            m.Activate(type, show);
            ASSERT_EQ(w.log().size(), 1u) << name;
            EXPECT_EQ(w.log()[0], std::string("SA: Panel not found: ") + name);
        }
    }
    w.ClearLog();
    m.WinPanel();  // game, level and win: three warnings
    // The order is part of the check: game and level are requested before win.
    EXPECT_EQ(w.log(), (Names{"SA: Panel not found: game", "SA: Panel not found: level",
                              "SA: Panel not found: win"}));
    EXPECT_TRUE(w.Find("Menu")->activeSelf());
}

TEST_F(PanelManagerTest, ReloadWithoutAdsReloadsAtOnceWhateverTheText) {
    TestWorld w(assets.str());
    Open(w);
    // Keeps hold of the old manager, because the static one points to its successor after the
    // reload.
    engine::Ref<PanelManager> first = PanelManager::manager;
    game::SA::StartGame(true);
    // A listener left over from the running level, so that the empty check below proves the reload
    // clears it.
    game::SA::onStart->Add([] {});
    first->ReloadScene(std::string("anything at all"));
    // The flag and the listeners are reset inside the call. The scene itself is replaced in the
    // next step, which is when the old reference turns false.
    EXPECT_FALSE(game::SA::IsGame());
    EXPECT_TRUE(game::SA::onStart->empty());
    EXPECT_TRUE(game::AdScript::afterInter->empty());
    w.Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(PanelManager::manager);
    // Gives the new manager a further frame before its panels are compared.
    w.Step();
    EXPECT_EQ(Active(w), (Names{"Menu", "Level", "Coins"}));
}

TEST_F(PanelManagerTest, ReloadWithAdsWaitsForTheInterstitialWithOneCallback) {
    TestWorld w(assets.str());
    Open(w);
    engine::Ref<PanelManager> first = PanelManager::manager;
    game::AdScript::adsActive = true;
    // An older listener. With the two reload requests below there would be three if each were
    // added, so a size of one shows that a request replaces what was there.
    game::AdScript::afterInter->Add([](bool) {});
    game::SA::SetIsGame(true);
    first->ReloadScene(std::string("retry"));
    first->ReloadScene(std::string("retry"));
    EXPECT_EQ(game::AdScript::afterInter->size(), 1u);
    // The game counts as running for as long as the interstitial is awaited.
    EXPECT_TRUE(game::SA::IsGame());
    w.Step(3);
    EXPECT_TRUE(first);  // nothing reloaded yet
    // Plays the part of the finished interstitial. The callback clears the game flag at once, and
    // the scene changes in the following step.
    game::AdScript::afterInter->Invoke(true);
    EXPECT_FALSE(game::SA::IsGame());
    w.Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(PanelManager::manager);
}

TEST_F(PanelManagerTest, NextSceneAndReloadAreCallableByName) {
    TestWorld w(assets.str());
    Open(w);
    const engine::TypeInfo& t = PanelManager::manager->type();
    // Authored calls find methods by string at run time. A method that is renamed or not
    // registered would still compile, and this list catches it.
    for (const char* m : {"DisableAll", "MenuPanel", "GamePanel", "WinPanel", "LosePanel",
                          "SettingsPanel", "DevPanel", "StartGame", "NextScene", "ReloadScene"})
        EXPECT_NE(t.FindMethod(m), nullptr) << m;
    engine::Ref<PanelManager> first = PanelManager::manager;
    // Calls by name take their argument as JSON. The method receives it as its text.
    const nlohmann::json text = "next";
    (*t.FindMethod("ReloadScene"))(first.get(), &text);
    w.Step();
    EXPECT_FALSE(first);
}

}  // namespace
