// The progress display: the finish test's exact quotient, the game-start reveal and the first
// tutorials, the coin label and the B key's saturating coins.
#include "game/level/global_settings.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/kits/off_screen_indicator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/virtual_cameras.h"
#include "game/framework/sa.h"
#include "game/level/level_settings.h"
#include "game/level/tutorial.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

using game::GlobalSettings;
using game::Tutorial;
using testing_support::TempDir;
using testing_support::TestWorld;

// HUD, tutorial hints and a level registry; the hints and the interface start hidden.
constexpr const char* kScene = R"({"objects": [
    {"name": "Hud", "components": [{"type": "GlobalSettings", "levelBar": "Bar",
        "money": "Money", "levelBarParent": "BarParent", "shipChangerButton": "ChangerButton",
        "shipChangerCanvas": "ChangerCanvas"}]},
    {"name": "Bar", "components": [{"type": "Image"}]},
    {"name": "Money", "components": [{"type": "Text"}]},
    {"name": "BarParent", "active": false},
    {"name": "ChangerButton", "active": false},
    {"name": "ChangerCanvas"},
    {"name": "Hints", "components": [{"type": "Tutorial", "collectTutorial": "Hints/Collect",
        "shipTutorial": "Hints/Ship", "canalTutorial": "Hints/Canal"}],
     "children": [{"name": "Collect", "active": false}, {"name": "Ship", "active": false},
                  {"name": "Canal", "active": false}]},
    {"name": "Level", "components": [{"type": "LevelSettings", "endBoats": "Level/EndBoats",
        "shipAmount": "SHIP_AMOUNT"}],
     "children": [{"name": "EndBoats", "active": false}]}]})";

// Loads the HUD scene over a fresh record and an empty save folder. The tests set the saved values
// they need before calling Load, then start the game and step frames to see what is shown.
class GlobalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(data.str());
        // The record is static and outlives each test, so it is reset before any scene reads it.
        game::SA::Hide::State().record = {};
    }
    // Fills in the ship amount, whose placeholder is 11 characters long, and runs one frame. The
    // load is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value; callers check the returned pointer themselves.
    GlobalSettings* Load(const std::string& shipAmount = "four") {
        std::string scene = kScene;
        scene.replace(scene.find("SHIP_AMOUNT"), 11, shipAmount);
        EXPECT_TRUE(w.Load(scene));
        w.Step();
        return GlobalSettings::scr.get();
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown.
    // The path has to exist in the loaded scene.
    bool Shown(const std::string& path) { return w.Find(path)->activeInHierarchy(); }

    // Declared before the world and therefore destroyed after it, so the folder is still there
    // while the world is torn down.
    TempDir data;
    TestWorld w;
};

TEST_F(GlobalSettingsTest, CoinLabelAndSaturatingCoinSums) {
    // Set before the load, because the label takes the coins when the scene starts and does not
    // follow later changes.
    game::SA::Hide::State().record.coins = 1234;
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(w.Get<engine::Text>("Money")->text, "1234");

    struct Case {
        int32_t a, b, sum;
    };
    // Sums stop at the type's limits in both directions: INT32_MAX - 5 plus 10000 gives INT32_MAX,
    // and INT32_MIN minus 1 stays INT32_MIN. Ordinary negative sums are not clamped at zero.
    for (const Case& c : {Case{10, 10000, 10010}, Case{INT32_MAX - 5, 10000, INT32_MAX},
                          Case{INT32_MAX, INT32_MAX, INT32_MAX}, Case{-5, -10, -15},
                          Case{INT32_MIN, -1, INT32_MIN}})
        EXPECT_EQ(GlobalSettings::AddCoins(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(GlobalSettingsTest, KeyBAddsTenThousandCoinsUpToTheMaximum) {
    ASSERT_NE(Load(), nullptr);
    game::SA::Hide::State().record.coins = 5;
    w.TapKey("b");
    EXPECT_EQ(game::SA::Data().coins, 10005);
    w.Step();  // held, not pressed again
    EXPECT_EQ(game::SA::Data().coins, 10005);
    EXPECT_EQ(w.Get<engine::Text>("Money")->text, "0");  // the label waits for a rewrite

    // One coin too many: adding 10000 would land at INT32_MAX + 1, so the sum has to stop at the
    // maximum, and a further press has to leave it there.
    game::SA::Hide::State().record.coins = INT32_MAX - 9999;
    w.TapKey("b");
    EXPECT_EQ(game::SA::Data().coins, INT32_MAX);
    w.TapKey("b");
    EXPECT_EQ(game::SA::Data().coins, INT32_MAX);
}

// Totals put straight into the display, and whether a single frame then finishes the level.
struct FinishCase {
    const char* name;
    float total;
    float cleared;
    bool finishes;
};

class FinishTest : public GlobalSettingsTest, public ::testing::WithParamInterface<FinishCase> {};

// The finish has several effects that must come together: the level is won and raised from 0 to 1,
// the game stops, the end boats appear and the ship changer goes. Without a finish none of them
// may happen.
TEST_P(FinishTest, FinishesOnlyWhenClearedOverTotalIsExactlyOne) {
    const FinishCase& c = GetParam();
    GlobalSettings* g = Load();
    ASSERT_NE(g, nullptr);
    // The start also reveals the changer button, so finding it hidden below is due to the finish.
    game::SA::StartGame(false);
    g->totalTrash = c.total;
    g->totalClearedTrash = c.cleared;
    w.Step();

    EXPECT_EQ(g->isGameFinish, c.finishes);
    EXPECT_EQ(game::SA::Data().level, c.finishes ? 1 : 0);
    EXPECT_EQ(game::SA::IsGame(), !c.finishes);
    EXPECT_EQ(Shown("Level/EndBoats"), c.finishes);
    EXPECT_EQ(Shown("ChangerButton"), !c.finishes);
    EXPECT_EQ(Shown("ChangerCanvas"), !c.finishes);
    // A total of 0 would make the quotient NaN for 0 / 0 and infinite for 3 / 0, so the bar has to
    // show 0 instead. Above the total the fill is not limited: 11 of 10 gives 1.1.
    const float fill = w.Get<engine::Image>("Bar")->fillAmount;
    EXPECT_TRUE(std::isfinite(fill));
    EXPECT_FLOAT_EQ(fill, c.total != 0 ? c.cleared / c.total : 0.0f);
}

// Ten steps of 0.1 sum to 1.00000012, not 1: such content never finishes.
float TenTenths() {
    float s = 0;
    for (int i = 0; i < 10; ++i) s += 0.1f;
    return s;
}

// The neighbours of 3 are the closest misses a float allows: divided by 3 they still round to
// values just under and just over 1, so a test with a tolerance would fail here. The last argument
// names each test after its case, so the names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Quotients, FinishTest,
    ::testing::Values(FinishCase{"AllCleared", 10, 10, true}, FinishCase{"OneLeft", 10, 9, false},
                      FinishCase{"OverCleared", 10, 11, false},
                      FinishCase{"NothingCounted", 0, 0, false},
                      FinishCase{"ClearedWithoutTotal", 0, 3, false},
                      FinishCase{"JustBelow", 3, std::nextafter(3.0f, 0.0f), false},
                      FinishCase{"JustAbove", 3, std::nextafter(3.0f, 4.0f), false},
                      FinishCase{"RoundingDrift", 1, TenTenths(), false},
                      FinishCase{"Fractional", 2.5f, 2.5f, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GlobalSettingsTest, FinishRunsOnce) {
    GlobalSettings* g = Load();
    ASSERT_NE(g, nullptr);
    game::SA::StartGame(false);
    g->totalTrash = 2;
    g->totalClearedTrash = 2;
    w.Step();
    ASSERT_TRUE(g->isGameFinish);
    // Sets the flag alone, with the totals still equal, so only the finished state keeps the level
    // from rising to 2 in the next frames.
    game::SA::SetIsGame(true);  // even a second game start does not finish it again
    w.Step(5);
    EXPECT_EQ(game::SA::Data().level, 1);
}

// The bar and the button wait through idle frames and appear in the first frame after the start.
TEST_F(GlobalSettingsTest, RevealWaitsForTheGameStartAndRunsOnce) {
    ASSERT_NE(Load(), nullptr);
    w.Step(3);
    EXPECT_FALSE(Shown("BarParent"));
    EXPECT_FALSE(Shown("ChangerButton"));
    game::SA::StartGame(false);
    w.Step();
    EXPECT_TRUE(Shown("BarParent"));
    EXPECT_TRUE(Shown("ChangerButton"));
    // Hidden by hand, so a reveal that ran again would bring it back.
    w.Find("BarParent")->SetActive(false);
    w.Step();
    EXPECT_FALSE(Shown("BarParent"));
}

// With one ship there is nothing to change to, but the level bar is still revealed.
TEST_F(GlobalSettingsTest, SingleShipLevelNeverShowsTheChangerButton) {
    ASSERT_NE(Load("one"), nullptr);
    game::SA::StartGame(false);
    w.Step();
    EXPECT_TRUE(Shown("BarParent"));
    EXPECT_FALSE(Shown("ChangerButton"));
}

// The saved level counts from 0: the first level gives the canal hint, the second the ship hint,
// and the later ones tried here give none. The collect hint is absent at first even on level 0, as
// it follows the canal hint.
TEST_F(GlobalSettingsTest, TutorialsByLevel) {
    struct Case {
        int32_t level;
        bool canal, ship;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false},
                          Case{7, false, false}}) {
        SCOPED_TRACE(c.level);
        game::SA::Hide::State().record.level = c.level;
        ASSERT_NE(Load(), nullptr);
        game::SA::StartGame(false);
        w.Step();
        EXPECT_EQ(Shown("Hints/Canal"), c.canal);
        EXPECT_EQ(Shown("Hints/Ship"), c.ship);
        EXPECT_FALSE(Shown("Hints/Collect"));
        // Turns the game off again, so the next case loads its scene before its own start.
        game::SA::SetIsGame(false);
    }
}

// Brackets each change between two times: the canal hint goes between 1.95 and 2.1 s, and the
// collect hint comes between 2.2 and 2.35 s, which fits 2 s and then 0.25 s more.
TEST_F(GlobalSettingsTest, CanalHintForTwoSecondsThenCollectHintAQuarterLater) {
    game::SA::Hide::State().record.level = 0;
    ASSERT_NE(Load(), nullptr);
    game::SA::StartGame(false);
    // Read before the first frame, so the times below are measured from the start of the game.
    const double started = engine::Time::time();
    w.Step();
    EXPECT_TRUE(Shown("Hints/Canal"));

    // Steps this small overshoot a time limit by about 0.01 s at most, well within the margins
    // around 2 and 2.25 s.
    const float dt = 0.01f;
    while (engine::Time::time() - started < 1.95) w.Step(1, dt);
    EXPECT_TRUE(Shown("Hints/Canal"));
    while (engine::Time::time() - started < 2.1) w.Step(1, dt);
    EXPECT_FALSE(Shown("Hints/Canal"));
    EXPECT_FALSE(Shown("Hints/Collect"));
    while (engine::Time::time() - started < 2.2) w.Step(1, dt);
    EXPECT_FALSE(Shown("Hints/Collect"));
    while (engine::Time::time() - started < 2.35) w.Step(1, dt);
    EXPECT_TRUE(Shown("Hints/Collect"));
}

TEST_F(GlobalSettingsTest, TutorialWaitsAreGameTime) {
    game::SA::Hide::State().record.level = 0;
    ASSERT_NE(Load(), nullptr);
    game::SA::StartGame(false);
    w.Step();
    engine::Time::SetTimeScale(0);
    // Five seconds of frames are more than both waits together, so waits in real time would have
    // ended here. With game time stopped the canal hint stays, and the 2.5 s that follow cover the
    // full 2.25 s.
    w.StepSeconds(5);
    EXPECT_TRUE(Shown("Hints/Canal"));
    engine::Time::SetTimeScale(1);
    w.StepSeconds(2.5);
    EXPECT_TRUE(Shown("Hints/Collect"));
}

// The tutorial camera goes with the canal hint; the end camera comes with the finish.
TEST_F(GlobalSettingsTest, TutorialAndEndCameras) {
    std::string scene = kScene;
    scene.replace(scene.find("SHIP_AMOUNT"), 11, "four");
    // The last "]}" closes the object list and the scene. It is replaced by a comma, the camera
    // object and a new closing pair.
    scene.replace(scene.rfind("]}"), 2, R"(,
        {"name": "Cams", "components": [{"type": "VirtualCameras", "tutorialCam": "Cams/Tutorial",
            "endCam": "Cams/End"}],
         "children": [{"name": "Tutorial", "active": false}, {"name": "End", "active": false}]}]})");
    ASSERT_TRUE(w.Load(scene));
    w.Step();
    GlobalSettings* g = GlobalSettings::scr.get();
    ASSERT_NE(g, nullptr);
    game::SA::StartGame(false);
    w.Step();
    EXPECT_TRUE(Shown("Cams/Tutorial"));
    // Past the 2 s of the canal hint, while the totals are still untouched, so the end camera has
    // no reason to show yet.
    w.StepSeconds(2.1);
    EXPECT_FALSE(Shown("Cams/Tutorial"));
    EXPECT_FALSE(Shown("Cams/End"));
    g->totalTrash = g->totalClearedTrash = 4;
    w.Step();
    EXPECT_TRUE(Shown("Cams/End"));
}

// The hint is active itself but hidden through its parent, which has to count as not showing. An
// empty reference counts as not showing either.
TEST(TutorialTest, HintShowsOnlyWhenActiveInTheHierarchy) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Parent", "active": false,
        "children": [{"name": "Hint"}]}]})"));
    engine::Ref<engine::Object> hint(w.Find("Parent/Hint"));
    EXPECT_FALSE(Tutorial::IsShowing(hint));
    w.Find("Parent")->SetActive(true);
    EXPECT_TRUE(Tutorial::IsShowing(hint));
    Tutorial::Show(hint, false);
    EXPECT_FALSE(Tutorial::IsShowing(hint));
    EXPECT_FALSE(Tutorial::IsShowing({}));
    Tutorial::Show({}, true);  // an absent hint is left alone
}

// The indicator is on while either hint shows, so it stays on through the handover from one to the
// other.
TEST(TutorialTest, IndicatorsGuideOnlyFromTheSellHintToTheUpgradeHint) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Hints", "components": [{"type": "Tutorial", "sellTutorial": "Hints/Sell",
            "upgradeTutorial": "Hints/Upgrade"}],
         "children": [{"name": "Sell", "active": false}, {"name": "Upgrade", "active": false}]},
        {"name": "Canvas", "children": [{"name": "Indicator",
            "components": [{"type": "OffScreenIndicator"}]}]}]})"));
    auto* indicator = w.Get<engine::OffScreenIndicator>("Canvas/Indicator");
    ASSERT_NE(indicator, nullptr);
    struct Step {
        bool sell, upgrade, guides;
    };
    // The steps run in order in one world: off, sell, both, upgrade alone, off again. The last one
    // shows that the indicator is switched off too, not only on.
    for (const Step& s : {Step{false, false, false}, Step{true, false, true},
                          Step{true, true, true}, Step{false, true, true},
                          Step{false, false, false}}) {
        w.Find("Hints/Sell")->SetActive(s.sell);
        w.Find("Hints/Upgrade")->SetActive(s.upgrade);
        // The hints are changed directly, and the indicator follows in the next frame.
        w.Step();
        EXPECT_EQ(indicator->enabled(), s.guides) << s.sell << s.upgrade;
    }
}

}  // namespace
