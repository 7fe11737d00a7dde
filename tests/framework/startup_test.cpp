// The start-up sequence and scene loading: timeline, loaders, fades, consent.
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/native_alert.h"
#include "game/framework/fade_script.h"
#include "game/framework/initialize.h"
#include "game/framework/load_fill_bar.h"
#include "game/framework/load_script.h"
#include "game/framework/sa.h"
#include "game/services/event_script.h"
#include "game/services/vibration.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

// Most tests here write a temporary project made of the real start-up scene and a tiny level, open
// it in a TestWorld and step frames until the level's marker object can be found. The unscaled
// clock at that moment is compared with the sum of the waits, bar fill and fade that the settings
// call for. Other tests load a small scene from inline JSON to drive the load counter, the fade or
// the fill bar alone. The alert backend and the URL handler are static hooks that outlive a world,
// so the fixture clears them around each test.
std::string ReadAsset(const std::string& rel) {
    std::ifstream in(std::string(CS_ASSETS_DIR) + "/" + rel);
    std::stringstream ss;
    // A file that can't be opened yields an empty string, not an error, so a wrong path shows up
    // only in what reads the copied scene.
    ss << in.rdbuf();
    return ss.str();
}

/// The real start-up scene and a small level scene with its own fade overlay.
struct StartupAssets {
    // Tests declare the assets before the world that reads them, so the world is destroyed first.
    TempDir dir;
    // The settings argument is a JSON member without outer braces, such as "loadSettings": {...},
    // spliced in after the asset name. An empty argument writes no settings file at all.
    explicit StartupAssets(const std::string& settings = "") {
        // The order of this list gives the build indices: start-up is 0 and the level is 1. The
        // tests open and compare scenes by these numbers.
        WriteFile(dir.path() / "build.json", R"({"scenes": ["scenes/startup.json", "scenes/level.json"]})");
        WriteFile(dir.path() / "scenes/startup.json", ReadAsset("scenes/startup.json"));
        // RunUntilLevel looks for LevelMarker, and the Fade object gives the level an overlay to
        // fade in with after the switch.
        WriteFile(dir.path() / "scenes/level.json", R"({"name": "Level", "objects": [
            {"name": "LevelMarker"},
            {"name": "Fade", "components": [{"type": "Image"}, {"type": "FadeScript"}]}]})");
        if (!settings.empty())
            WriteFile(dir.path() / "resources/SettingsData.json",
                      R"({"asset": "SettingsData", )" + settings + "}");
    }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The consent test installs a URL handler that captures a local vector by reference. Left in
    // place, it would refer to a destroyed object in the next test.
    static void Reset() {
        engine::NativeAlert::SetBackend(nullptr);
        engine::SetOpenURLHandler(nullptr);
    }
    /// Runs frames until the level scene is active; returns the real time it took, or -1.
    static double RunUntilLevel(TestWorld& w, double limit = 5) {
        // The limit is a point on the world's clock, not a duration: after one call has run to 2
        // s, a second call with limit 4 gets only 2 s more. The result is accurate to one frame,
        // because the marker is looked up after each step.
        while (w.world().time().unscaledTime < limit) {
            w.Step();
            if (engine::FindObject("LevelMarker")) return w.world().time().unscaledTime;
        }
        return -1;
    }
    TempDir data;
    // Call this before opening a scene, so that saved data is read from and written to this test's
    // own directory.
    void UseDataDir() { engine::Application::SetPersistentDataPath(data.str()); }
};

TEST_F(StartupTest, DefaultTimelineLoadsTheLevelAfterTimerAndOneFade) {
    UseDataDir();
    StartupAssets a;
    TestWorld w(a.dir.str());
    // No frame is stepped before the checks that follow, so opening the scene must by itself have
    // put all of this in place.
    ASSERT_TRUE(w.world().OpenScene(0));
    // Settings and save record are in place, the frame rate capped, services attached in order.
    ASSERT_NE(game::SA::State().settings, nullptr);
    ASSERT_TRUE(game::SA::State().recordLoaded);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    std::vector<std::string> types;
    for (auto& b : engine::FindObject("Initialize")->behaviours()) types.push_back(b->type().name);
    EXPECT_EQ(types, (std::vector<std::string>{"Initialize", "LoadScript", "EventScript", "AdScript",
                                                "Development", "OtherSettings", "SDKScript", "SA"}));
    EXPECT_TRUE(game::SA::instance);
    EXPECT_EQ(game::LoadScript::openOperations(), 1);  // "Init"

    const double t = RunUntilLevel(w);
    // The fade takes 0.375 s of this, which leaves 0.25 s for the wait before it.
    EXPECT_NEAR(t, 0.625, 0.04);
    EXPECT_NE(engine::FindObject("Initialize"), nullptr);  // the start-up object survives
    EXPECT_TRUE(game::FadeScript::fadeScript);
    EXPECT_TRUE(game::FadeScript::fadeScript->animating());  // the level fades in from black
}

struct LoadingCase {
    // Used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* settings;
    double levelAt;  // real seconds, roughly
    bool barLog;
};

class LoadingTypeTest : public StartupTest, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(LoadingTypeTest, LevelArrivesAfterTheBarAndTheFade) {
    UseDataDir();
    StartupAssets a(GetParam().settings);
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    const double t = RunUntilLevel(w);
    // The two screen cases come to about 1.75 s and 2.03 s, so this tolerance still tells them
    // apart.
    EXPECT_NEAR(t, GetParam().levelAt, 0.08);
    EXPECT_EQ(w.LogContains("LoadBarFinished()"), GetParam().barLog);
}

// Fill starts at the bar's start step + 0.1 s and takes 2^(1/3) s; then one fade of 0.375 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingTypeTest,
    ::testing::Values(
        LoadingCase{"DirectlyBlack", R"("loadSettings": {"loadingType": "directly"})", 0.625, false},
        LoadingCase{"DirectlyScreen",
                    R"("loadSettings": {"loadingType": "directly", "loadingStyle": "loadingScreen"})",
                    0.0167 + 0.1 + 1.26 + 0.375, false},
        LoadingCase{"AsyncScreen",
                    R"("loadSettings": {"loadingType": "async", "loadingStyle": "loadingScreen"})",
                    0.0167 + 0.375 + 1.26 + 0.375, true},
        LoadingCase{"AsyncBlack", R"("loadSettings": {"loadingType": "async"})", 0.625, false}),
    [](const auto& tp) { return tp.param.name; });

TEST_F(StartupTest, LoadOperationCountReachingZeroTwiceLoadsTwice) {
    StartupAssets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "L", "components": [{"type": "LoadScript"}]}]})"));
    w.Step();  // the start step makes a DirectlyLoad, which listens for the count
    ASSERT_NE(engine::FindObject("DirectlyLoad"), nullptr);
    // Without an overlay each Load runs its action at once and says so.
    auto loads = [&] {
        int n = 0;
        // Each matching line adds one, since the comparison converts to 0 or 1.
        for (auto& l : w.log()) n += l.find("no fade overlay") != std::string::npos;
        return n;
    };
    // Drops anything logged during set-up, so the count starts from zero.
    w.ClearLog();
    game::LoadScript::AddLoadOperation(false, "Init");
    EXPECT_EQ(loads(), 1);
    // Opening an operation must not load anything; only closing the last one does.
    game::LoadScript::AddLoadOperation(true, "Again");
    EXPECT_EQ(loads(), 1);
    game::LoadScript::AddLoadOperation(false, "Again");
    EXPECT_EQ(loads(), 2);
}

TEST_F(StartupTest, ANewFadeDropsTheRunningFadesAction) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "F", "components": [{"type": "Image"},
        {"type": "FadeScript"}]}]})"));
    int first = 0, second = 0;
    game::FadeScript::StartFade(true, [&] { ++first; });
    // Shorter than a fade's 0.375 s, so the first fade is still running when the second replaces
    // it.
    w.StepSeconds(0.2);
    game::FadeScript::StartFade(false, [&] { ++second; });
    auto* img = w.Get<engine::Image>("F");
    // No frame has passed since the call, so StartFade itself must set the starting colour.
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);  // restarted from its own start colour
    EXPECT_TRUE(img->raycastTarget);
    // Long enough for either fade to end, so a surviving first action would have run by now.
    w.StepSeconds(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
    EXPECT_FALSE(img->raycastTarget);
}

TEST_F(StartupTest, SecondStartupObjectRemovesItself) {
    UseDataDir();
    StartupAssets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    RunUntilLevel(w);
    engine::Object* first = engine::FindObject("Initialize");
    engine::SceneManager::LoadScene(0);
    w.Step(2);
    EXPECT_EQ(engine::FindObject("Initialize"), first);
    // FindObject returns a single object and could hide a duplicate. Counting the roots of every
    // scene proves that the second one is really gone.
    int count = 0;
    for (auto& s : w.world().scenes())
        for (auto& r : s->roots()) count += r->name() == "Initialize";
    EXPECT_EQ(count, 1);
    // The eight behaviours of the first start: the second object must not have attached the
    // services again.
    EXPECT_EQ(first->behaviours().size(), 8u);
}

TEST_F(StartupTest, MissingFillImageIsReportedAndLoadingGoesOn) {
    UseDataDir();
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Bar", "components": [{"type": "LoadFillBar"}]}]})"));
    EXPECT_TRUE(w.LogContains("SA: Set fillImage in Load Scene."));
    EXPECT_FALSE(w.Get<game::LoadFillBar>("Bar")->enabled());
    // Gives the bar frames in which it could still open its operation. One opened by a disabled
    // bar would never be closed, and the count could not return to zero.
    w.Step(3);
    EXPECT_EQ(game::LoadScript::openOperations(), 0);  // never opened "Fill Bar"
}

TEST_F(StartupTest, ConsentAlertReturnsUntilOkAndIsSavedAtOnce) {
    UseDataDir();
    StartupAssets a(R"("releaseSettings": {"privacyPolicyTitle": "Privacy",
        "privacyPolicyDescription": "Please read", "privacyPolicyURL": "https://example.org/p"})");
    auto alerts = std::make_shared<engine::ScriptedAlerts>();
    engine::NativeAlert::SetBackend(alerts);
    std::vector<std::string> opened;
    engine::SetOpenURLHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    game::SA::Hide::CheckPrivacyPolicy();
    ASSERT_TRUE(alerts->HasPending());
    EXPECT_EQ(alerts->Front().title, "Privacy");
    EXPECT_EQ(alerts->Front().message, "Please read");
    EXPECT_EQ(alerts->Front().positiveLabel, "OK");
    EXPECT_EQ(alerts->Front().neutralLabel, "Privacy Policy");
    // Without an alert the level would arrive at about 0.625 s, so 2 s without it shows that
    // loading is held.
    EXPECT_EQ(RunUntilLevel(w, 2), -1);  // held while the alert is up
    alerts->Answer("neutral");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/p"}));
    // The neutral answer opened the link and the alert came back, which is why there is one to
    // dismiss here.
    alerts->Answer("dismiss");
    ASSERT_TRUE(alerts->HasPending());  // back again after every close
    alerts->Answer("positive");
    EXPECT_FALSE(alerts->HasPending());
    EXPECT_TRUE(game::SA::Data().privacyPolicyAccepted);
    // No frame runs between the answer and this check, so the save can't be waiting for a later
    // step.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "save.data"));
    EXPECT_GT(RunUntilLevel(w, 4), 0);
    // Comparing the total shown also catches an alert that appeared and closed again.
    const int shown = alerts->shownCount();
    game::SA::Hide::CheckPrivacyPolicy();
    EXPECT_EQ(alerts->shownCount(), shown);  // never again once accepted
}

TEST_F(StartupTest, StartedInAnotherSceneLoadsTheStartupScene) {
    UseDataDir();
    StartupAssets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Stray", "components": [{"type": "Initialize"}]}]})"));
    // Loading the stray scene must not count as initialised; the flag turns true only once the
    // start-up scene has replaced it.
    EXPECT_FALSE(game::SA::Init);
    w.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_TRUE(game::SA::Init);
}

}  // namespace
