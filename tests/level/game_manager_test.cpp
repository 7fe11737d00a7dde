// The game manager: the level start and end events with their parameters and order, the
// start count, the tutorial and example events, and that a level start saves nothing.
#include "game/level/game_manager.h"

#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/level_spawn_manager.h"

#include "services/services_fixture.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::AnalyticsParams;
using engine::AnalyticsRecord;
using engine::ProgressionStatus;
using Kind = engine::AnalyticsRecord::Kind;
using game::SA;
using testing_support::TestWorld;

// No level spawner here, so the events number the level as the saved level plus one, with loop 1.
const char* kScene = R"({"name": "Level", "objects": [
    {"name": "Startup", "components": [{"type": "EventScript"}]},
    {"name": "GameManager", "components": [{"type": "GameManager"}]}]})";

// Opens a level with a known saved record and builds the parameter lists the tests compare
// against. The recorder holds the analytics calls in the order they were sent.
class GameManagerTest : public services_test::ServicesTest {
protected:
    void Open(TestWorld& w, int level = 0) {
        // The record is replaced before the load, so the start count begins at zero and nothing
        // carries over from an earlier test through this static state.
        SA::Hide::State().record = {};
        SA::Hide::State().record.level = level;
        ASSERT_TRUE(w.Load(kScene));
        w.Step();
        ASSERT_TRUE(game::GameManager::instance);
        // Drops what loading and the first frame sent or logged, so the tests can count their own
        // events from index 0.
        recorder->records.clear();
        w.ClearLog();
    }

    // One number fills both level_number and level_name, because the two are equal as long as no
    // spawner sets them apart.
    static AnalyticsParams StartParams(int64_t number, int64_t count) {
        return {{"level_number", number},
                {"level_name", number},
                {"level_count", count},
                {"level_loop", int64_t{1}},
                {"level_random", std::string("False")},
                {"level_type", std::string("normal")}};
    }
    // The progress is 100 for a lost level as well as for a won one; only `result` tells them
    // apart.
    static AnalyticsParams EndParams(int64_t number, int64_t count, const char* result,
                                     int64_t time) {
        return {{"level_number", number},
                {"level_name", number},
                {"level_count", count},
                {"level_loop", int64_t{1}},
                {"result", std::string(result)},
                {"continue", int64_t{0}},
                {"level_random", std::string("False")},
                {"level_type", std::string("normal")},
                {"progress", int64_t{100}},
                {"time", time}};
    }
};

// Saved level 6 is reported as 7. The order matters to the other tests too, which read the app
// event at index 0 and the progression event at index 1.
TEST_F(GameManagerTest, LevelStartSendsTheAppEventThenTheProgressionStart) {
    TestWorld w;
    Open(w, 6);
    SA::StartGame(false);
    ASSERT_EQ(recorder->records.size(), 2u);
    const AnalyticsRecord& app = recorder->records[0];
    EXPECT_EQ(app.kind, Kind::AppEvent);
    EXPECT_EQ(app.name, "levelStart");
    EXPECT_FALSE(app.value);
    EXPECT_EQ(app.params, StartParams(7, 1));
    const AnalyticsRecord& progression = recorder->records[1];
    EXPECT_EQ(progression.kind, Kind::Progression);
    EXPECT_EQ(progression.status, ProgressionStatus::Start);
    // The number is padded to four digits, 7 becoming 0007.
    EXPECT_EQ(progression.name, "levelStart_0007");
    ASSERT_EQ(w.log().size(), 2u);
    // The dump with the parameters is headed level_start, while the event itself is called
    // levelStart. The progression event logs its name alone.
    EXPECT_EQ(w.log()[0],
              "level_start\nlevel_number = 7\nlevel_name = 7\nlevel_count = 1\nlevel_loop = 1\n"
              "level_random = False\nlevel_type = normal\n");
    EXPECT_EQ(w.log()[1], "levelStart_0007\n");
}

// A lost level leaves the saved level at 0, so each start repeats number 1 while the count goes 1,
// 2, 3.
TEST_F(GameManagerTest, RetriesCountUpWhileTheLevelStays) {
    TestWorld w;
    Open(w);
    for (int64_t attempt = 1; attempt <= 3; ++attempt) {
        recorder->records.clear();
        SA::StartGame(false);
        ASSERT_EQ(recorder->records.size(), 2u);
        EXPECT_EQ(recorder->records[0].params, StartParams(1, attempt));
        EXPECT_EQ(recorder->records[1].name, "levelStart_0001");
        SA::EndGame(false, 0, false, false);
    }
    EXPECT_EQ(SA::Data().levelStarts, 3);
    EXPECT_EQ(SA::Data().level, 0);
}

// Runs both outcomes from saved level 2. The finish event has to carry number 3 in either case,
// even though a win raises the saved level to 3, which would be number 4 for the next start.
TEST_F(GameManagerTest, LevelEndReportsTheStartedLevelWonOrLost) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        TestWorld w;
        Open(w, 2);
        SA::StartGame(false);
        engine::Time::SetTimeScale(0);  // the level time is real time
        // 30 steps of 0.25 s make 7.5 s, which is reported as 7: the fraction is dropped, not
        // rounded. With the time scale at 0, a game-time clock would report 0.
        w.Step(30, 0.25f);
        recorder->records.clear();
        w.ClearLog();
        SA::EndGame(win, 0, false, false);
        ASSERT_EQ(recorder->records.size(), 2u);
        const AnalyticsRecord& app = recorder->records[0];
        EXPECT_EQ(app.kind, Kind::AppEvent);
        EXPECT_EQ(app.name, "levelFinish");
        EXPECT_EQ(app.params, EndParams(3, 1, win ? "win" : "lose", 7));
        const AnalyticsRecord& progression = recorder->records[1];
        EXPECT_EQ(progression.kind, Kind::Progression);
        EXPECT_EQ(progression.status, win ? ProgressionStatus::Complete : ProgressionStatus::Fail);
        EXPECT_EQ(progression.name, win ? "levelComplete_0003" : "levelFail_0003");
        ASSERT_EQ(w.log().size(), 2u);
        EXPECT_EQ(w.log()[1], std::string(win ? "levelComplete_0003" : "levelFail_0003") + "\n");
        // Only a win moves the saved level on.
        EXPECT_EQ(SA::Data().level, win ? 3 : 2);
    }
}

// The start count runs across levels instead of beginning again: the second start is level 2 with
// count 2.
TEST_F(GameManagerTest, TheNextLevelStartsWithTheRaisedNumber) {
    TestWorld w;
    Open(w);
    SA::StartGame(false);
    SA::EndGame(true, 0, false, false);
    recorder->records.clear();
    SA::StartGame(false);
    ASSERT_EQ(recorder->records.size(), 2u);
    EXPECT_EQ(recorder->records[0].params, StartParams(2, 2));
    EXPECT_EQ(recorder->records[1].name, "levelStart_0002");
}

TEST_F(GameManagerTest, ALevelStartSavesNothing) {
    TestWorld w;
    Open(w);
    SA::StartGame(false);
    EXPECT_EQ(SA::Data().levelStarts, 1);
    // The start has been counted in memory by now, yet no file may have been written for it.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "save.data"));
    SA::EndGame(true, 0, false, false);  // a win writes the record, start count included
    EXPECT_TRUE(std::filesystem::exists(data.path() / "save.data"));
}

TEST_F(GameManagerTest, TutorialAndExampleEventsGoToBothClientsThenDumpTheName) {
    TestWorld w;
    Open(w, 1);
    game::GameManager& gm = *game::GameManager::instance;
    gm.EventTutorial("steer");
    gm.EventCustomExample();
    // Two events to two clients give four records, the design event ahead of the app event for
    // each.
    ASSERT_EQ(recorder->records.size(), 4u);
    const AnalyticsParams tutorial{{"level_number", int64_t{2}},
                                   {"step_name", std::string("steer")}};
    const AnalyticsParams example{{"level_number", int64_t{2}}};
    // The params are references to the two locals above, so each list is written once and shared
    // by both of its rows.
    const struct {
        Kind kind;
        const char* name;
        const AnalyticsParams& params;
    } expected[] = {{Kind::Design, "tutorial", tutorial},
                    {Kind::AppEvent, "tutorial", tutorial},
                    {Kind::Design, "exampleEventName", example},
                    {Kind::AppEvent, "exampleEventName", example}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder->records[i].kind, expected[i].kind) << i;
        EXPECT_EQ(recorder->records[i].name, expected[i].name) << i;
        EXPECT_EQ(recorder->records[i].params, expected[i].params) << i;
        EXPECT_FALSE(recorder->records[i].mergeFields) << i;
        EXPECT_FALSE(recorder->records[i].value) << i;
    }
    // Each event logs twice, first with its parameters and then by name alone.
    EXPECT_EQ(w.log(), (std::vector<std::string>{
                           "tutorial\nlevel_number = 2\nstep_name = steer\n", "tutorial\n",
                           "exampleEventName\nlevel_number = 2\n", "exampleEventName\n"}));
}

TEST_F(GameManagerTest, OnlyTheNewestSceneListensAfterAReloadEmptiesTheLists) {
    TestWorld w;
    Open(w);
    SA::NextScene();  // what a reload does before the new scene starts
    ASSERT_TRUE(w.Load(kScene));
    w.Step();
    recorder->records.clear();
    SA::StartGame(false);
    // A listener left over from the first scene would answer the start as well and push the count
    // above two.
    EXPECT_EQ(recorder->records.size(), 2u);
}

// Needs a scene with a spawner, so it repeats the reset and the clearing that Open does for the
// usual one.
TEST_F(GameManagerTest, NumbersComeFromTheLevelSpawner) {
    TestWorld w;
    SA::Hide::State().record = {};
    ASSERT_TRUE(w.Load(R"({"name": "Level", "objects": [
        {"name": "Startup", "components": [{"type": "EventScript"}]},
        {"name": "Spawner", "components": [{"type": "LevelSpawnManager", "spawn": false}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]}]})"));
    w.Step();
    game::LevelSpawnManager& s = *game::LevelSpawnManager::scr;
    // Three different values, so a mixed-up field shows. The saved level is 0 and would give
    // number 1, so 12 can only come from the spawner.
    s.levelNumber = 12;
    s.levelName = 4;
    s.loops = 2;
    recorder->records.clear();
    SA::StartGame(false);
    SA::EndGame(false, 0, false, false);
    // A start and an end with two records each: 0 and 1 belong to the start, 2 and 3 to the end.
    ASSERT_EQ(recorder->records.size(), 4u);
    const AnalyticsParams& start = recorder->records[0].params;
    EXPECT_EQ(*start.Find("level_number"), engine::AnalyticsValue(int64_t{12}));
    EXPECT_EQ(*start.Find("level_name"), engine::AnalyticsValue(int64_t{4}));
    // The reported loop is one above the spawner's count, 2 becoming 3, and the end event at index
    // 2 reports the same.
    EXPECT_EQ(*start.Find("level_loop"), engine::AnalyticsValue(int64_t{3}));
    // The event name is built from the level number 12, not from the level name 4.
    EXPECT_EQ(recorder->records[1].name, "levelStart_0012");
    EXPECT_EQ(*recorder->records[2].params.Find("level_loop"), engine::AnalyticsValue(int64_t{3}));
    EXPECT_EQ(recorder->records[3].name, "levelFail_0012");
}

}  // namespace
