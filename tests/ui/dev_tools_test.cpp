// The connection checker's timer, the developer panel's level field, random keys and the
// screen factors of the settings holder.
#include "engine/core/time.h"
#include "engine/platform/reachability.h"
#include "engine/ui/input_field.h"
#include "game/framework/sa.h"
#include "game/ui/connection_checker.h"
#include "game/ui/dev_panel.h"
#include "game/ui/random_generator.h"
#include "game/ui/settings_script.h"

#include "ui/ui_test_util.h"

#include <memory>
#include <optional>
#include <set>

namespace {

using engine::NetworkReachability;
using game::SA;
using testing_support::TestWorld;

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Network::SetReachabilityForTesting(NetworkReachability::NotReachable);
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "C", "components": [
            {"type": "ConnectionChecker", "showInSeconds": 2}]}]})"));
        checker = w.Get<game::ConnectionChecker>("C");
        checker->onConnection.AddListener([this] { ++online; });
        checker->onNoConnection.AddListener([this] { ++offline; });
    }
    void TearDown() override {
        engine::Network::ResetReachabilityForTesting();
        engine::Network::SetOffline(false);
    }
    TestWorld w;
    game::ConnectionChecker* checker = nullptr;
    int online = 0, offline = 0;
};

TEST_F(ConnectionTest, MissingConnectionFiresEveryShowInSecondsOfGameTime) {
    const float dt = 0.25f;  // exact in binary: 8 frames make the 2 s
    w.Step(7, dt);
    EXPECT_EQ(offline, 0);
    w.Step(1, dt);
    EXPECT_EQ(offline, 1);
    w.Step(8, dt);
    EXPECT_EQ(offline, 2);
    EXPECT_EQ(online, 0);
    // Paused game time: the wait stands still.
    engine::Time::SetTimeScale(0);
    w.Step(100, dt);
    EXPECT_EQ(offline, 2);
    engine::Time::SetTimeScale(1);
    // One connected frame fires onConnection and starts the wait over.
    w.Step(4, dt);
    engine::Network::SetReachabilityForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
    w.Step(1, dt);
    EXPECT_EQ(online, 1);
    EXPECT_EQ(checker->waited(), 0);
    engine::Network::SetReachabilityForTesting(NetworkReachability::NotReachable);
    w.Step(7, dt);
    EXPECT_EQ(offline, 2);
    w.Step(1, dt);
    EXPECT_EQ(offline, 3);
}

TEST_F(ConnectionTest, OfflineOptionWinsOverThePlatform) {
    engine::Network::SetReachabilityForTesting(NetworkReachability::ReachableViaCarrierDataNetwork);
    engine::Network::SetOffline(true);
    w.Step(1);
    EXPECT_FALSE(checker->connected());
    EXPECT_EQ(online, 0);
}

TEST(ReachabilityTest, ADefaultRouteOnAnInterfaceThatIsUp) {
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    const struct {
        const char* rows;
        bool reachable;
    } cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n", true},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", false},  // local net only
        {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\n", false},  // not up
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", false},
        {"garbage\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::Network::HasDefaultRoute((std::string(header) + c.rows).c_str()),
                  c.reachable)
            << c.rows;
    EXPECT_FALSE(engine::Network::HasDefaultRoute(nullptr));
}

TEST(DevPanelTest, ParsesWholeNumbersWithSpacesAndSign) {
    const struct {
        const char* text;
        std::optional<int32_t> want;
    } cases[] = {
        {"9", 9},          {"  12 ", 12},       {"+7", 7},   {"-3", -3},
        {"2147483647", 2147483647},             {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},          {"", std::nullopt},
        {"  ", std::nullopt},                   {"1.5", std::nullopt},
        {"12abc", std::nullopt},                {"++1", std::nullopt},
        {"+-1", std::nullopt},                  {"1 2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(game::DevPanel::ParseLevel(c.text), c.want) << c.text;
}

TEST(DevPanelTest, ChangesTheSavedLevelAndResetsTheRecord) {
    SA::SaveData = std::make_unique<game::SaveData>();
    SA::SaveData->coins = 500;
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Dev", "components": [{"type": "DevPanel", "ipf": "Field"}]},
        {"name": "Field", "components": [{"type": "InputField"}]}]})"));
    auto* dev = w.Get<game::DevPanel>("Dev");
    auto* field = w.Get<engine::InputField>("Field");
    for (const auto& [text, level] : {std::pair{"9", 9}, {"oops", 9}, {"-4", 9}, {" 0 ", 0}}) {
        field->text = text;
        dev->Call();
        EXPECT_EQ(SA::SaveData->level, level) << text;
    }
    dev->ResetData();
    EXPECT_EQ(*SA::SaveData, game::SaveData{});
}

TEST(RandomGeneratorTest, SixteenCharactersFromTheGlyphs) {
    TestWorld w;
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string key = game::RandomGenerator::GenerateRandomKey();
        ASSERT_EQ(key.size(), 16u);
        for (char c : key) {
            ASSERT_NE(std::string(game::RandomGenerator::glyphs).find(c), std::string::npos);
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 62u);  // 3200 draws reach every glyph
}

TEST(SettingsScriptTest, ScreenFactorsAreComputedOncePerRun) {
    TestWorld w;
    engine::Screen::SetResolution(1080, 1920);
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "S", "components": [{"type": "SettingsScript"}]}]})"));
    EXPECT_NEAR(game::SettingsScript::mulX, 0.6667f, 1e-4f);
    EXPECT_NEAR(game::SettingsScript::mulY, 0.6667f, 1e-4f);
    engine::Screen::SetResolution(720, 1280);
    game::SettingsScript::SetSensivity();
    EXPECT_NEAR(game::SettingsScript::mulX, 0.6667f, 1e-4f);
    EXPECT_EQ(game::SettingsScript::instance.get(), w.Get<game::SettingsScript>("S"));
}

}  // namespace
