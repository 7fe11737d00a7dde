// Panel reveals group by group, widgets popping along a curve, and the press animation and
// haptic request of buttons.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "game/ui/animation_popup.h"
#include "game/ui/animation_popup_list.h"
#include "game/ui/button_click.h"
#include "game/ui/settings_toggle.h"

#include "services/services_fixture.h"
#include "ui/ui_test_util.h"

#include <string>

namespace {

using game::AnimationPopupList;
using testing_support::TestWorld;

// Drives AnimationPopupList through panel visibility alone: Open loads and shows the panel, the
// tests let time pass, and Shown turns the three groups into a string such as "AB-".
class PopupListTest : public ::testing::Test {
protected:
    /// A panel with three groups A, B, C (one object each), hidden, list enabled by showing
    /// the panel. `breaks` marks groups as break points ("tff").
    void Open(TestWorld& w, bool plain, const std::string& breaks) {
        // `breaks` needs a letter for each of the three groups; anything but 't' means no break
        // point.
        std::string groups;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            groups += std::string(i ? "," : "") + R"({"child": ["Panel/)" + names[i] +
                      R"("], "isBreakPoint": )" + (breaks[static_cast<size_t>(i)] == 't' ? "true" : "false") + "}";
        // A failed ASSERT leaves only this helper, which must return void for it to compile.
        // `plain` becomes onlyAnimationList, which decides whether hiding the panel also hides its
        // groups.
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Panel", "active": false, "components": [
            {"type": "AnimationPopupList", "onlyAnimationList": )" +
                           std::string(plain ? "true" : "false") + R"(, "parentList": {"childList": [)" +
                           groups + R"(]}}], "children": [{"name": "A", "active": false},
            {"name": "B", "active": false}, {"name": "C", "active": false}]}]})"));
        w.Step();
        w.Find("Panel")->SetActive(true);
    }
    // Reads each group's own flag, not whether it is visible in the scene, so it still tells
    // revealed groups apart while the panel is hidden.
    static std::string Shown(TestWorld& w) {
        std::string s;
        for (const char* n : {"A", "B", "C"})
            s += w.Find(std::string("Panel/") + n)->activeSelf() ? n : "-";
        return s;
    }
};

TEST_F(PopupListTest, RevealsOneGroupEveryEighthOfASecond) {
    TestWorld w;
    Open(w, true, "fff");
    const float dt = 0.025f;  // five frames to a step
    // Already "A--": the first group appears when the panel is shown, without waiting for a step.
    std::string seen = Shown(w);
    // Twelve frames make 0.3 s, enough for B at 0.125 s and C at 0.25 s.
    for (int i = 0; i < 12; ++i) {
        w.Step(1, dt);
        // Compares with the last three characters only and appends on a change, so `seen` holds
        // each distinct state once, in order.
        if (Shown(w) != seen.substr(seen.size() - 3)) seen += Shown(w);
    }
    EXPECT_EQ(seen, "A--AB-ABC");
    // Hiding the panel hides every group and starts over.
    w.Find("Panel")->SetActive(false);
    EXPECT_EQ(Shown(w), "---");
    w.Find("Panel")->SetActive(true);
    EXPECT_EQ(Shown(w), "A--");
}

TEST_F(PopupListTest, BreakPointsPauseUntilContinued) {
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain);
        TestWorld w;
        Open(w, plain, "ftf");
        // Time for eight reveals, so C is missing because of the break at B and not for lack of
        // time.
        w.StepSeconds(1);
        EXPECT_EQ(Shown(w), "AB-");
        // The list of break points is static and outlives a world, so each pass has to leave it
        // empty for the next one.
        ASSERT_EQ(AnimationPopupList::breakPoints.value().size(), 1u);
        // Takes no list as argument: it continues whichever registered last. C shows at once, with
        // no frame in between.
        AnimationPopupList::RemoveLastBreakPoint();
        EXPECT_EQ(Shown(w), "ABC");
        EXPECT_TRUE(AnimationPopupList::breakPoints.value().empty());
    }
}

TEST_F(PopupListTest, AContinueForAHiddenListOnlyUnregistersIt) {
    TestWorld w;
    Open(w, false, "ftf");
    w.StepSeconds(1);
    w.Find("Panel")->SetActive(false);
    EXPECT_EQ(Shown(w), "AB-");  // revealed groups stay in break-point mode
    AnimationPopupList::RemoveLastBreakPoint();
    EXPECT_EQ(Shown(w), "AB-");
    EXPECT_TRUE(AnimationPopupList::breakPoints.value().empty());
    // Index 2 is C, the group the break held back; the continue did not reveal it.
    EXPECT_EQ(w.Get<AnimationPopupList>("Panel")->index(), 2);
    AnimationPopupList::RemoveLastBreakPoint();  // nothing left: nothing happens
}

TEST(AnimationPopupTest, PopsInWithOvershootAndShrinksAwayBackwards) {
    TestWorld w;
    // Authored at scale 2 so that the popup has to return to the object's own size and not to 1.
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "P", "scale": 2,
        "components": [{"type": "AnimationPopup"}]}]})"));
    auto& tr = w.Find("P")->transform();
    // Zero straight after the load, before any frame, so the widget does not flash at full size.
    EXPECT_FLOAT_EQ(tr.localScale().x, 0);
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        w.Step(1, 0.025f);
        peak = std::max(peak, tr.localScale().x);
    }
    // 2.15 is 7.5 % above the authored 2, a bound that a curve without overshoot could not pass.
    EXPECT_GT(peak, 2.15f);  // about 110 % on the way
    EXPECT_FLOAT_EQ(tr.localScale().x, 2);
    auto* pop = w.Get<game::AnimationPopup>("P");
    // True plays the popup backwards, from full size down to zero.
    pop->StartPopup(true);
    w.Step(10, 0.025f);  // 0.25 s
    EXPECT_FALSE(pop->running());
    EXPECT_FLOAT_EQ(tr.localScale().x, 0);
}

class ButtonClickTest : public services_test::ServicesTest {
protected:
    // Preferences are reached through static calls and outlast a test. They are reread once the
    // base fixture is ready, and again before it is taken down.
    void SetUp() override {
        ServicesTest::SetUp();
        engine::PlayerPrefs::Reload();
    }
    void TearDown() override {
        engine::PlayerPrefs::Reload();
        ServicesTest::TearDown();
    }
    // `flags` is pasted in front of "onClick", so it must be empty or end with a comma. The tests
    // press at (360, 640), the middle of this screen, where B lies.
    void Open(TestWorld& w, const std::string& flags) {
        engine::Screen::SetResolution(720, 1280);
        ASSERT_TRUE(w.Load(ui_test::CanvasScene(R"({"name": "B", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
            {"type": "ButtonClick", )" + flags + R"( "onClick": []}]}, {"name": "GM", "components": [{"type": "GameManager"}]})")));
        w.Step(10, 0.05f);  // the haptic gate opens after 0.1 s
    }
};

TEST_F(ButtonClickTest, ShrinksWhileHeldGrowsBackAndAsksForALightPulse) {
    TestWorld w;
    Open(w, "");
    int clicks = 0;
    w.Get<game::ButtonClick>("Canvas/B")->onClick.AddListener([&] { ++clicks; });
    auto& tr = w.Find("Canvas/B")->transform();
    w.PointerDown(360, 640);
    w.Step(1, 0.05f);
    // One frame covers 3 x 0.05 = 0.15 along the diagonal of the three axes, so each axis loses
    // 0.15 / 1.732 = 0.087 and stands at about 0.913.
    EXPECT_NEAR(tr.localScale().x, 1 - 0.15f / std::sqrt(3.0f), 1e-3f);  // 3 units/s along the diagonal
    w.Step(2, 0.05f);
    EXPECT_FLOAT_EQ(tr.localScale().x, 0.875f);  // about 0.072 s to the pressed size, then held
    EXPECT_EQ(clicks, 0);
    w.PointerUp(360, 640);
    w.Step(1, 0.05f);
    EXPECT_EQ(clicks, 1);
    // One pulse for the whole press: neither holding nor releasing adds another.
    ASSERT_EQ(bridge->vibrations.size(), 1u);
    EXPECT_EQ(bridge->vibrations[0].timings, (std::vector<int64_t>{0, 20}));
    w.Step(1, 0.05f);
    EXPECT_FLOAT_EQ(tr.localScale().x, 1);
    EXPECT_FALSE(w.Get<game::ButtonClick>("Canvas/B")->animating());
}

TEST_F(ButtonClickTest, ClickOptions) {
    // `onPress` is the count while the first press is still held, `afterTwoClicks` the total at
    // the end. With callOnHold the press counts and the release adds nothing, giving 1 and then 2;
    // with singleClick the second click is dropped.
    const struct {
        const char* flags;
        int onPress, afterTwoClicks;
    } cases[] = {
        {R"("callOnHold": true,)", 1, 2},
        {R"("singleClick": true,)", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        TestWorld w;
        Open(w, c.flags);
        int clicks = 0;
        w.Get<game::ButtonClick>("Canvas/B")->onClick.AddListener([&] { ++clicks; });
        w.PointerDown(360, 640);
        w.Step(1, 0.05f);
        EXPECT_EQ(clicks, c.onPress);
        w.PointerUp(360, 640);
        // Gives the button 0.15 s to grow back, so the second press starts from rest.
        w.Step(3, 0.05f);
        w.PointerDown(360, 640);
        w.Step(1, 0.05f);
        w.PointerUp(360, 640);
        w.Step(1, 0.05f);
        EXPECT_EQ(clicks, c.afterTwoClicks);
    }
}

TEST_F(ButtonClickTest, TheVibrationSwitchSilencesButtons) {
    TestWorld w;
    Open(w, "");
    // A bare toggle outside the scene is enough, since it reaches the button only through the
    // stored setting. The button already exists, so it must heed a switch made after it was
    // loaded.
    game::SettingsToggle toggle;
    toggle.key = game::kVibrationSetting;
    toggle.SetOn(false);
    w.PointerDown(360, 640);
    w.Step(1, 0.05f);
    w.PointerUp(360, 640);
    w.Step(1, 0.05f);
    EXPECT_TRUE(bridge->vibrations.empty());
    // The choice is kept for the next run.
    engine::PlayerPrefs::Reload();
    // The fallback is 1, so a 0 can only come from the stored value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::kVibrationSetting, 1), 0);
}

// Every shipped button acts through its ButtonClick, so singleClick and callOnHold govern the
// action; a plain engine button beside it would run the action past them. Switches act on
// their own click and carry no action.
TEST(ShippedButtonsTest, EveryActionSitsOnTheButtonClick) {
    TestWorld w;
    ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
    w.Step();
    const auto clicks = w.Find("Canvas")->GetComponentsInChildren<game::ButtonClick>(true);
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_GT(clicks.size(), 10u);
    for (const game::ButtonClick* b : clicks) {
        const engine::Object& o = b->gameObject();
        SCOPED_TRACE(o.Path());
        if (o.GetComponent<game::SettingsToggle>()) continue;
        EXPECT_FALSE(b->onClick.calls.empty());
        // A plain button may sit beside the ButtonClick as long as it carries no calls.
        if (const auto* plain = o.GetComponent<engine::Button>()) EXPECT_TRUE(plain->onClick.calls.empty());
    }
}

}  // namespace
