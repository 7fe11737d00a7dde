// The analytics facade: what reaches which client in which order, the dumps, the level timer
// in real seconds, the four-digit level names, and a second instance.
#include "game/services/event_script.h"

#include "game/framework/sa.h"

#include "services/services_fixture.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using engine::AnalyticsParams;
using engine::ProgressionStatus;
using game::EventScript;
using Kind = engine::AnalyticsRecord::Kind;
using testing_support::TestWorld;

// Two objects carry the same component so that one scene serves both the ordinary tests and the
// one about a second instance.
const char* kScene = R"({"name": "Start", "objects": [
    {"name": "Initialize", "components": [{"type": "EventScript"}]},
    {"name": "Second", "components": [{"type": "EventScript"}]}]})";

// Adds a scene with a live EventScript to the recording clients of the base class. The tests
// address records by index, so the number of records a call makes is part of what they check.
class EventScriptTest : public services_test::ServicesTest {
protected:
    // The frame lets the component register itself as the static instance. Clearing the log
    // afterwards makes log()[0] the first line caused by the test itself.
    void Open(TestWorld& w) {
        ASSERT_TRUE(w.Load(kScene));
        w.Step();
        ASSERT_TRUE(EventScript::eventScript);
        w.ClearLog();
    }
    static AnalyticsParams Lost() { return {{"result", std::string("lose")}}; }
    // Gives -1 when the record has no "time", which no expected value equals. Too few records or a
    // "time" of another type throws, and that fails the test as well.
    int64_t TimeOf(size_t record) const {
        const engine::AnalyticsValue* t = recorder->records.at(record).params.Find("time");
        return t ? std::get<int64_t>(*t) : -1;
    }
};

// The padding counts digits and not the sign, so -7 becomes "-0007", and longer numbers are not
// cut. The int32 minimum is here because its magnitude, 2147483648, does not fit in an int32.
TEST(FormatLevelNumber, PadsToFourDigits) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0000"},
        {7, "0007"},
        {123, "0123"},
        {9999, "9999"},
        {12345, "12345"},
        {-7, "-0007"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(game::FormatLevelNumber(n), text) << n;
}

TEST_F(EventScriptTest, LevelTimeIsRealTimeInWholeSeconds) {
    TestWorld w;
    Open(w);
    EventScript::LevelStart(AnalyticsParams{});
    // With the scale at 0 game time stands still, so a timer fed by scaled time would report 0
    // below.
    engine::Time::SetTimeScale(0);
    w.Step(119, 0.5f);  // 59.5 s of real time while the game stands still
    EventScript::LevelEnd(Lost());
    // Record 0 is the level start and record 1 the end. 59.5 s is cut to 59, not rounded to 60.
    EXPECT_EQ(TimeOf(1), 59);
    // Stopped: more frames do not count, and the last value stays.
    w.Step(10, 0.5f);
    EXPECT_FLOAT_EQ(EventScript::eventScript->_levelTime, 59.5f);
    // Both level-start calls restart it.
    EventScript::LevelStart("levelStart_0001");
    // 4 x 0.5 s gives 2; a timer that carried on from 59.5 would report 61. Records 2 and 3 are
    // this second start and end.
    w.Step(4, 0.5f);
    EventScript::LevelEnd(Lost());
    EXPECT_EQ(TimeOf(3), 2);
}

// The second component disables itself and leaves the static pointer alone, so the static calls
// keep working on the first one: 8 x 0.25 s gives 2.0 there and 0 on the other.
TEST_F(EventScriptTest, OnlyTheFirstInstanceCountsTime) {
    TestWorld w;
    Open(w);
    auto* first = w.Get<EventScript>("Initialize");
    auto* second = w.Get<EventScript>("Second");
    EXPECT_EQ(EventScript::eventScript.get(), first);
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled());
    EventScript::LevelStart("levelStart_0001");
    w.Step(8, 0.25f);
    EXPECT_FLOAT_EQ(first->_levelTime, 2.0f);
    EXPECT_FLOAT_EQ(second->_levelTime, 0.0f);
}

// The two LevelEnd overloads report differently: parameters make an app event with the name
// levelFinish whatever the result, while a number and a flag make a progression record whose name
// carries the padded level.
TEST_F(EventScriptTest, ALostLevelFinishesUnderTheSameAppEventAndFailsTheProgression) {
    TestWorld w;
    Open(w);
    EventScript::LevelEnd(AnalyticsParams{{"level_number", int64_t{0}}, {"result", "lose"}});
    EventScript::LevelEnd(0, false);
    EventScript::LevelEnd(AnalyticsParams{{"result", "Win"}});  // case matters: a failure
    ASSERT_EQ(recorder->records.size(), 3u);
    EXPECT_EQ(recorder->records[0].kind, Kind::AppEvent);
    EXPECT_EQ(recorder->records[0].name, "levelFinish");
    EXPECT_EQ(recorder->records[1].kind, Kind::Progression);
    EXPECT_EQ(recorder->records[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(recorder->records[1].name, "levelFail_0000");
    EXPECT_EQ(recorder->records[2].name, "levelFinish");
    // The log names the event level_finish where the client gets levelFinish. The time is added
    // after the caller's own parameters and is 0 because no level was started.
    EXPECT_EQ(w.log()[0], "level_finish\nlevel_number = 0\nresult = lose\ntime = 0\n");
    EXPECT_EQ(w.log()[1], "levelFail_0000\n");
}

// A name alone is only logged. With parameters the same call makes two records, the design event
// first and the app event second, both with the parameters unchanged.
TEST_F(EventScriptTest, CustomEventsAndTheirNameOnlyForm) {
    TestWorld w;
    Open(w);
    EventScript::CustomEvent("tutorial");
    EXPECT_TRUE(recorder->records.empty());
    EXPECT_EQ(w.log(), std::vector<std::string>{"tutorial\n"});
    const AnalyticsParams p{{"level_number", int64_t{4}}, {"step_name", std::string("sell")}};
    EventScript::CustomEvent("tutorial", p);
    ASSERT_EQ(recorder->records.size(), 2u);
    EXPECT_EQ(recorder->records[0].kind, Kind::Design);
    EXPECT_EQ(recorder->records[0].params, p);
    EXPECT_FALSE(recorder->records[0].mergeFields);
    EXPECT_EQ(recorder->records[1].kind, Kind::AppEvent);
    EXPECT_EQ(recorder->records[1].params, p);
    EXPECT_EQ(w.log()[1], "tutorial\nlevel_number = 4\nstep_name = sell\n");
}

// A dump is the name followed by one "key = value" line per parameter. An empty value keeps its
// key with nothing after the equals sign, and booleans are written with a capital.
TEST_F(EventScriptTest, DumpTextForms) {
    TestWorld w;
    Open(w);
    EventScript::CustomEvent("values", AnalyticsParams{{"none", std::monostate{}},
                                                       {"flag", true},
                                                       {"number", 2.5},
                                                       {"text", std::string("a b")}});
    EXPECT_EQ(w.log().back(), "values\nnone = \nflag = True\nnumber = 2.5\ntext = a b\n");
    EventScript::debug = false;
    w.ClearLog();
    EventScript::CustomEvent("quiet");
    EventScript::LevelStart("levelStart_0002");
    EXPECT_TRUE(w.log().empty());
    // Two records come from "values" and one from the level start; "quiet" has no parameters and
    // adds none.
    EXPECT_EQ(recorder->records.size(), 3u);  // reports still go out
}

TEST_F(EventScriptTest, TimeIsSaturatedAndNeverDuplicated) {
    TestWorld w;
    Open(w);
    EventScript::LevelStart("levelStart_0001");
    // Set by hand, since no run of frames could get there. 1e12 is far above the int32 maximum of
    // 2147483647, and converting such a float directly is undefined in C++, so the reported value
    // has to be clamped first.
    EventScript::eventScript->_levelTime = 1e12f;
    EventScript::LevelEnd(Lost());
    EXPECT_EQ(TimeOf(1), std::numeric_limits<int32_t>::max());
    EventScript::LevelEnd(AnalyticsParams{{"result", "win"}, {"time", int64_t{5}}});
    // The caller's own "time" wins: still two parameters, the value stays 5, and the clash is
    // logged.
    EXPECT_EQ(recorder->records[2].params.size(), 2u);
    EXPECT_EQ(TimeOf(2), 5);
    EXPECT_TRUE(w.LogContains("already hold \"time\""));
}

// No scene is opened, so the static calls have no component to read a timer from. Both events must
// still be recorded, with a time of 0.
TEST_F(EventScriptTest, WithoutAnInstanceTheTimeIsZero) {
    EventScript::LevelStart("levelStart_0001");
    EventScript::LevelEnd(Lost());
    EXPECT_EQ(TimeOf(1), 0);
}

}  // namespace
