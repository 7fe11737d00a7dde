// The connection checker's timer, the developer panel's level field and inspector, the field
// attributes, random keys, the gradient baker and the screen factors of the settings holder.
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/platform/reachability.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"
#include "game/ui/connection_checker.h"
#include "game/ui/dev_inspector.h"
#include "game/ui/dev_panel.h"
#include "game/ui/inspector_attributes.h"
#include "game/ui/random_generator.h"
#include "game/ui/settings_script.h"
#include "game/ui/ui_gradient_script.h"

#include "ui/ui_test_util.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::NetworkReachability;
using game::SA;
using testing_support::TestWorld;

// The network overrides set here belong to static engine functions and not to the world, so they
// are put in place before each test and taken back after it. The two counters record how often
// each event of the checker fired.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene loads, so that the checker does not start from the real network of
        // the machine running the test.
        engine::Network::SetReachabilityForTesting(NetworkReachability::NotReachable);
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "C", "components": [
            {"type": "ConnectionChecker", "showInSeconds": 2}]}]})"));
        checker = w.Get<game::ConnectionChecker>("C");
        checker->onConnection.AddListener([this] { ++online; });
        checker->onNoConnection.AddListener([this] { ++offline; });
    }
    void TearDown() override {
        // Both settings would otherwise carry over into later tests in the same process:
        // OfflineOptionWinsOverThePlatform, for one, leaves the offline option on.
        engine::Network::ResetReachabilityForTesting();
        engine::Network::SetOffline(false);
    }
    TestWorld w;
    game::ConnectionChecker* checker = nullptr;
    int online = 0, offline = 0;
};

TEST_F(ConnectionTest, MissingConnectionFiresEveryShowInSecondsOfGameTime) {
    const float dt = 0.25f;  // exact in binary: 8 frames make the 2 s
    // Seven frames make 1.75 s, just short of the 2 s wait. The eighth brings it to exactly 2 s
    // and fires the event.
    w.Step(7, dt);
    EXPECT_EQ(offline, 0);
    w.Step(1, dt);
    EXPECT_EQ(offline, 1);
    // A full new wait is needed after the event: eight more frames give one more call, not one
    // call per frame once the 2 s have passed.
    w.Step(8, dt);
    EXPECT_EQ(offline, 2);
    EXPECT_EQ(online, 0);
    // Paused game time: the wait stands still.
    engine::Time::SetTimeScale(0);
    // At normal speed these frames would be 25 s and fire the event twelve times, so an unchanged
    // count shows that the wait follows scaled time.
    w.Step(100, dt);
    EXPECT_EQ(offline, 2);
    engine::Time::SetTimeScale(1);
    // One connected frame fires onConnection and starts the wait over.
    w.Step(4, dt);
    // The four frames before this have already built up 1 s of the next wait, which gives the
    // connected frame something to clear.
    engine::Network::SetReachabilityForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
    w.Step(1, dt);
    EXPECT_EQ(online, 1);
    EXPECT_EQ(checker->waited(), 0);
    engine::Network::SetReachabilityForTesting(NetworkReachability::NotReachable);
    // Had the old 1 s been kept, the event would have come on the fourth of these frames. Seven
    // quiet frames show that the wait began again from zero.
    w.Step(7, dt);
    EXPECT_EQ(offline, 2);
    w.Step(1, dt);
    EXPECT_EQ(offline, 3);
}

TEST_F(ConnectionTest, OfflineOptionWinsOverThePlatform) {
    engine::Network::SetReachabilityForTesting(NetworkReachability::ReachableViaCarrierDataNetwork);
    engine::Network::SetOffline(true);
    // The frame is needed so that the checker has had its chance to fire; without it the zero
    // count below would prove nothing.
    w.Step(1);
    EXPECT_FALSE(checker->connected());
    EXPECT_EQ(online, 0);
}

// HasDefaultRoute reads text laid out like Linux's /proc/net/route. The first and third rows
// differ only in their flags, 0003 against 0002, so the lowest bit decides between them. The "lo"
// row is refused although its destination is zero and that bit is set.
TEST(ReachabilityTest, ADefaultRouteOnAnInterfaceThatIsUp) {
    // Goes in front of each case's rows, so the parser has to get past a line of column names. The
    // case with empty rows is then a table holding nothing but this header.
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
    // A null table counts as having no route, so a caller may pass on the result of a failed read.
    EXPECT_FALSE(engine::Network::HasDefaultRoute(nullptr));
}

// An empty optional means the text was refused, which keeps it apart from a typed 0. One sign and
// spaces at either end are accepted, but the whole text must be used up, so "12abc" does not pass
// as 12. 2147483647 is the largest int32_t; one more is refused and does not wrap round to a
// negative level.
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
    // The record is reached through static calls and not through the world, so whatever an earlier
    // test left in it is cleared first. The coins then give ResetData something besides the level
    // to put back.
    SA::Hide::State().record = {};
    SA::Hide::State().record.coins = 500;
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Dev", "components": [{"type": "DevPanel", "ipf": "Field"}]},
        {"name": "Field", "components": [{"type": "InputField"}]}]})"));
    auto* dev = w.Get<game::DevPanel>("Dev");
    auto* field = w.Get<engine::InputField>("Field");
    // The rows build on each other and their order matters: "oops" and "-4" expect 9 because the
    // first row left it there. "-4" is a whole number that ParseLevel's rules accept, so it is
    // Call that turns negative levels down, while 0 is still allowed.
    for (const auto& [text, level] : {std::pair{"9", 9}, {"oops", 9}, {"-4", 9}, {" 0 ", 0}}) {
        field->text = text;
        dev->Call();
        EXPECT_EQ(SA::Data().level, level) << text;
    }
    // The whole record is compared with a default one, so the 500 coins must go as well as the
    // level.
    dev->ResetData();
    EXPECT_EQ(SA::Data(), game::SaveData{});
}

TEST(RandomGeneratorTest, SixteenCharactersFromTheGlyphs) {
    TestWorld w;
    std::set<char> seen;
    // 200 keys of 16 characters make the 3200 draws. With even odds, the chance that a given glyph
    // out of 62 is missed by them all is (61/62)^3200, about 10^-23, so the count at the end does
    // not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        const std::string key = game::RandomGenerator::GenerateRandomKey();
        ASSERT_EQ(key.size(), 16u);
        for (char c : key) {
            ASSERT_NE(std::string(game::RandomGenerator::glyphs).find(c), std::string::npos);
            seen.insert(c);
        }
    }
    // Also guards the ends of the range: a draw that could not reach the first or the last glyph
    // would stop at 61.
    EXPECT_EQ(seen.size(), 62u);  // 3200 draws reach every glyph
}

TEST(SettingsScriptTest, ScreenFactorsAreComputedOncePerRun) {
    TestWorld w;
    // Must come before the load, because the factors are worked out from the resolution in force
    // when the component starts.
    engine::Screen::SetResolution(1080, 1920);
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "S", "components": [{"type": "SettingsScript"}]}]})"));
    EXPECT_NEAR(game::SettingsScript::mulX, 0.6667f, 1e-4f);
    EXPECT_NEAR(game::SettingsScript::mulY, 0.6667f, 1e-4f);
    // 0.6667 is 720/1080 and also 1280/1920. The same ratios taken afresh at this size would be 1,
    // so a second calculation could not go unnoticed.
    engine::Screen::SetResolution(720, 1280);
    game::SettingsScript::SetSensivity();
    EXPECT_NEAR(game::SettingsScript::mulX, 0.6667f, 1e-4f);
    // The static instance must refer to the component that the scene made, since the static
    // functions have no other way to reach it.
    EXPECT_EQ(game::SettingsScript::instance.get(), w.Get<game::SettingsScript>("S"));
}

// A test-only type whose fields the attributes read: two flags, a reference and a number.
class Gated : public engine::Behaviour {
public:
    bool a = false, b = false;
    engine::Ref<engine::Object> link;
    int32_t n = 0;
    // Its value is not used. The field is there to carry the button attribute, which names the
    // method to call.
    bool press = false;
    // Left out of the CS_TYPE list below on purpose for the checks: a listed "pressed" would put
    // the text "press" into the inspector's output, where the test expects none.
    int pressed = 0;
    void Press() { ++pressed; }
};

}  // namespace

// Registers the type under the name that scenes use in "type". The field names given here are the
// strings that the hide attributes look up and that scene data such as "n": 7 fills in.
CS_TYPE(Gated) {
    CS_FIELD(a);
    CS_FIELD(b);
    CS_FIELD(link);
    CS_FIELD(n);
    CS_FIELD(press);
    // The name has to match the text given to InspectorButtonAttribute below, as the button finds
    // its method by that string.
    r.Method("Press", &Gated::Press);
    game::SetFieldAttribute("Gated", "press", game::InspectorButtonAttribute("Press"));
}

namespace {

// The attribute sits on n, and its sources are other fields or n itself. A flag counts as set when
// true, a reference when it points at something and a number when it is not zero. When the
// condition fails, the second constructor argument chooses between hidden (true) and greyed
// (false).
TEST(InspectorAttributeTest, ConditionalHideFollowsItsSourcesAsEachFormSays) {
    using game::ConditionalHideAttribute;
    using game::FieldShow;
    struct Case {
        const char* name;
        ConditionalHideAttribute attribute;
        bool a, b, link;
        int32_t n;
        FieldShow show;
    };
    // The variants are copies, so the second source has to be filled in before they are made. With
    // a set and b clear, andTwo fails, orTwo passes on a alone, and secondInverted passes because
    // the clear b is turned round.
    ConditionalHideAttribute andTwo("a", false);
    andTwo.ConditionalSourceField2 = "b";
    ConditionalHideAttribute orTwo = andTwo;
    orTwo.UseOrLogic = true;
    ConditionalHideAttribute secondInverted = andTwo;
    secondInverted.InverseCondition2 = true;
    // In "list with inverse" both flags are set, but the second is inverted and so counts as
    // clear. One failed source fails the list, and the field is hidden.
    const Case cases[] = {
        {"flag set", ConditionalHideAttribute("a"), true, false, false, 0, FieldShow::shown},
        {"flag clear greys", ConditionalHideAttribute("a"), false, false, false, 0, FieldShow::greyed},
        {"flag clear hides", ConditionalHideAttribute("a", true), false, false, false, 0, FieldShow::hidden},
        {"inverse", ConditionalHideAttribute("a", true, true), true, false, false, 0, FieldShow::hidden},
        {"reference set", ConditionalHideAttribute("link", true), false, false, true, 0, FieldShow::shown},
        {"reference empty", ConditionalHideAttribute("link", true), false, false, false, 0, FieldShow::hidden},
        {"number", ConditionalHideAttribute("n", true), false, false, false, 3, FieldShow::shown},
        {"both needed", andTwo, true, false, false, 0, FieldShow::greyed},
        {"either will do", orTwo, true, false, false, 0, FieldShow::shown},
        {"second inverted", secondInverted, true, false, false, 0, FieldShow::shown},
        {"list with inverse", ConditionalHideAttribute(std::vector<std::string>{"a", "b"}, {false, true}, true, false), true, true,
         false, 0, FieldShow::hidden},
        {"list all set", ConditionalHideAttribute(std::vector<std::string>{"a", "b"}, true, false), true, true, false, 0, FieldShow::shown},
        {"no source", ConditionalHideAttribute(true), false, false, false, 0, FieldShow::shown},
        {"misspelt source counts as set", ConditionalHideAttribute("nope", true), false, false, false, 0,
         FieldShow::shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that fields start from their defaults and no reference is
        // left from the case before.
        TestWorld w;
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "G", "components": [{"type": "Gated"}]},
                                          {"name": "Other"}]})"));
        Gated* g = w.Get<Gated>("G");
        g->a = c.a;
        g->b = c.b;
        g->n = c.n;
        if (c.link) g->link = w.Find("Other");
        // Attributes are kept by type and field name, outside the world. Each case therefore
        // replaces the attribute of the one before, and the last stays on n after the test.
        game::SetFieldAttribute("Gated", "n", c.attribute);
        EXPECT_EQ(game::ShowField(*g, "n"), c.show);
    }
}

TEST(InspectorAttributeTest, ConstructorsStoreWhatTheyAreGiven) {
    const game::ConditionalHideAttribute full(std::vector<std::string>{"x", "y"}, {true, false}, true, true);
    EXPECT_EQ(full.ConditionalSourceFields, (std::vector<std::string>{"x", "y"}));
    // The inverse flags pair up with the source names by position: here "x" is inverted and "y" is
    // not.
    EXPECT_EQ(full.ConditionalSourceFieldInverseBools, (std::vector<bool>{true, false}));
    EXPECT_TRUE(full.HideInInspector && full.Inverse);
    // This constructor fills in only the list form; the single source and the flags that go with
    // it keep their defaults.
    EXPECT_FALSE(full.UseOrLogic || full.InverseCondition1 || full.InverseCondition2);
    EXPECT_TRUE(full.ConditionalSourceField.empty());
    const game::InspectorButtonAttribute button("Go");
    EXPECT_EQ(button.MethodName, "Go");
    EXPECT_EQ(button.ButtonWidth, game::InspectorButtonAttribute::kDefaultButtonWidth);
}

// The inspector lists an object's fields as the attributes say and turns a button field into
// a button that calls its method.
TEST(DevInspectorTest, ListsFieldsHidesConditionalOnesAndMakesButtons) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "G", "components": [{"type": "Gated", "n": 7}]},
        {"name": "Path", "components": [{"type": "InputField"}]},
        {"name": "Out", "components": [{"type": "Text"}]},
        {"name": "Row"},
        {"name": "Inspector", "components": [{"type": "DevInspector", "pathField": "Path",
           "output": "Out", "buttons": "Row"}]}]})"));
    // Sets n's attribute anew, since the test of the hide forms may have left another there. Both
    // fields depend on a, which is clear, but n is told to hide while b only greys.
    game::SetFieldAttribute("Gated", "n", game::ConditionalHideAttribute("a", true));
    game::SetFieldAttribute("Gated", "b", game::ConditionalHideAttribute("a"));
    // The spaces are part of the test: the inspector has to drop them before it looks the object
    // up.
    w.Get<engine::InputField>("Path")->text = " G ";
    auto* inspector = w.Get<game::DevInspector>("Inspector");
    inspector->Inspect();
    const std::string& out = w.Get<engine::Text>("Out")->text;
    EXPECT_NE(out.find("Gated"), std::string::npos) << out;
    EXPECT_NE(out.find("  a: false"), std::string::npos) << out;
    EXPECT_NE(out.find("  - b: false"), std::string::npos) << "greyed while a is clear\n" << out;
    // Searched without the leading spaces, so that a greyed "- n: 7" would be caught as well as a
    // plain line.
    EXPECT_EQ(out.find("n: 7"), std::string::npos) << "hidden while a is clear\n" << out;
    EXPECT_EQ(out.find("press"), std::string::npos) << "a button, not a line\n" << out;
    engine::Object* row = w.Find("Row");
    ASSERT_EQ(row->children().size(), 1u);
    auto* call = row->children()[0]->GetComponent<game::InspectorCall>();
    ASSERT_TRUE(call);
    engine::PointerEventData e;
    // Goes through the pointer event that a real click would send, so the whole way from the
    // button to Gated::Press is covered.
    call->OnPointerClick(e);
    EXPECT_EQ(w.Get<Gated>("G")->pressed, 1);

    w.Get<Gated>("G")->a = true;
    inspector->Inspect();
    w.Step();  // the old buttons go at the end of the frame
    EXPECT_NE(w.Get<engine::Text>("Out")->text.find("  n: 7"), std::string::npos);
    // Still one: each inspection replaces the buttons of the last and does not add to them.
    EXPECT_EQ(row->children().size(), 1u);

    w.Get<engine::InputField>("Path")->text = "Nowhere";
    inspector->Inspect();
    // The whole text is compared, so nothing of the earlier listing may remain above the message.
    EXPECT_EQ(w.Get<engine::Text>("Out")->text, "no object \"Nowhere\"");
}

TEST(UIGradientScriptTest, BakesTheGradientRowByRowFromTheTop) {
    using game::GradientKey;
    // The keys are listed last first, so the results below hold only if the order of the list does
    // not matter.
    const std::vector<GradientKey> keys = {{1, {1, 1, 1, 1}}, {0, {0, 0, 0, 0}}};
    EXPECT_EQ(game::UIGradientScript::Evaluate(keys, 0.5f), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // A position beyond the last key takes that key's colour and is not extrapolated. An empty
    // list gives white.
    EXPECT_EQ(game::UIGradientScript::Evaluate(keys, 7), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(game::UIGradientScript::Evaluate({}, 0.3f), (engine::Color{1, 1, 1, 1}));
    const std::vector<uint8_t> px = game::UIGradientScript::Bake(keys, 100);
    ASSERT_EQ(px.size(), 400u);
    // Row 99 is sampled at 99/100 = 0.99, and 0.99 * 255 = 252.45 is cut to 252. Dividing by 99
    // rows would have given 255.
    EXPECT_EQ(px[0], 252) << "the top row is row 99 of 100";
    // Each row is four bytes, so the hundredth row begins at 99 * 4 = 396.
    EXPECT_EQ(px[396], 0) << "the bottom row is row 0";
    EXPECT_TRUE(game::UIGradientScript::Bake(keys, 0).empty());
    for (const char* bad : {"", "../x", "a/b", "ab.cd", "a b"}) EXPECT_FALSE(game::UIGradientScript::ValidKey(bad)) << bad;
    EXPECT_TRUE(game::UIGradientScript::ValidKey("k3y9ab"));
}

TEST(UIGradientScriptTest, WithoutAnImageItSaysSoAndBakesNothing) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "G", "components": [{"type": "UIGradientScript"}]}]})"));
    auto* g = w.Get<game::UIGradientScript>("G");
    g->Create();
    EXPECT_TRUE(w.LogContains("SA: UIGradientScript: No image found"));
    // The id is filled in even though no image was found, and it has to pass the same check as any
    // other key.
    EXPECT_EQ(g->uniqueID.size(), 6u);
    EXPECT_TRUE(game::UIGradientScript::ValidKey(g->uniqueID));
}

}  // namespace
