// The file backends of the analytics clients: one JSON object per line, parameters in the
// order added, the data folder by default, and failed writes that are logged, never fatal.
#include "engine/core/time.h"
#include "engine/platform/analytics_client.h"
#include "game/services/event_script.h"

#include "services/services_fixture.h"
#include "support/test_world.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::AnalyticsParams;
using testing_support::TempDir;
using testing_support::TestWorld;

// Sends events through the file clients, then parses the written files to check their content and
// key order. Progression and design events share analytics/progression.jsonl, while app events go
// to analytics/app-events.jsonl. Some tests hand the client a temporary folder and others rely on
// the persistent data path. Reading a missing file gives an empty list, so callers assert the size
// before indexing; a malformed line makes parse throw.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// ordered_json keeps keys in file order, whereas plain nlohmann::json would sort them and hide a
// wrong order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : object.items()) keys.push_back(k);
    return keys;
}

class AnalyticsFilesTest : public services_test::ServicesTest {};

TEST_F(AnalyticsFilesTest, EachClientAppendsOneObjectPerEventInAddedOrder) {
    TempDir dir;
    // The keys are deliberately out of alphabetical order, so sorted output would fail. The values
    // cover integer, string, double, bool and monostate, which is written as null.
    const AnalyticsParams p{{"zeta", int64_t{1}},
                            {"alpha", std::string("x")},
                            {"mid", 0.5},
                            {"flag", false},
                            {"none", std::monostate{}}};
    {
        // The scope ends this client before another opens the same folder. The third event then
        // shows that a new client appends: truncating would leave one line instead of three.
        engine::FileProgressionClient progression(dir.str());
        progression.ProgressionEvent(engine::ProgressionStatus::Start, "levelStart_0001");
        progression.DesignEvent("tutorial", p, false, std::nullopt);
    }
    engine::FileProgressionClient(dir.str()).ProgressionEvent(engine::ProgressionStatus::Fail,
                                                              "levelFail_0001");
    engine::FileAppEventClient(dir.str()).Event("levelStart", std::nullopt, p);
    engine::FileAppEventClient(dir.str()).Event("score", 3.0, {});

    const auto prog = ReadLines(dir.path() / "analytics/progression.jsonl");
    ASSERT_EQ(prog.size(), 3u);
    EXPECT_EQ(prog[0].dump(),
              R"({"kind":"progression","status":"start","progression":"levelStart_0001"})");
    EXPECT_EQ(prog[1]["event"], "tutorial");
    EXPECT_EQ(prog[1]["mergeFields"], false);
    EXPECT_EQ(Keys(prog[1]["fields"]),
              (std::vector<std::string>{"zeta", "alpha", "mid", "flag", "none"}));
    EXPECT_EQ(prog[2]["status"], "fail");

    const auto app = ReadLines(dir.path() / "analytics/app-events.jsonl");
    ASSERT_EQ(app.size(), 2u);
    // Comparing the whole line also shows that an event with no value gets no "value" key.
    EXPECT_EQ(app[0].dump(),
              R"({"event":"levelStart","params":{"zeta":1,"alpha":"x","mid":0.5,"flag":false,)"
              R"("none":null}})");
    EXPECT_EQ(app[1]["value"], 3.0);
}

TEST_F(AnalyticsFilesTest, TheDefaultClientsWriteIntoTheDataFolder) {
    // Passing null for both selects the default clients, which take their folder from the
    // persistent data path.
    engine::SetAnalyticsClients(nullptr, nullptr);
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
        {"name": "Initialize", "components": [{"type": "EventScript"}]}]})"));
    w.Step();
    // The overload decides the destination: parameters go to the app events and a plain string to
    // progression. One line in each file shows that neither call writes to both.
    game::EventScript::LevelStart(
        AnalyticsParams{{"level_number", int64_t{1}}, {"level_name", int64_t{1}}});
    game::EventScript::LevelStart("levelStart_0001");
    const auto app = ReadLines(data.path() / "analytics/app-events.jsonl");
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(Keys(app[0]["params"]), (std::vector<std::string>{"level_number", "level_name"}));
    const auto prog = ReadLines(data.path() / "analytics/progression.jsonl");
    ASSERT_EQ(prog.size(), 1u);
    EXPECT_EQ(prog[0]["progression"], "levelStart_0001");
}

TEST_F(AnalyticsFilesTest, AFailedWriteIsLoggedAndTheGameGoesOn) {
    TestWorld w;  // captures the log
    TempDir dir;
    // A plain file holding the folder's name makes creating the folder fail whatever the user's
    // permissions, so the test needs no special set-up.
    testing_support::WriteFile(dir.path() / "analytics", "a file where the folder should be");
    engine::FileAppEventClient(dir.str()).Event("levelStart", std::nullopt, {});
    EXPECT_TRUE(w.LogContains("analytics: cannot create"));
    w.ClearLog();
    // With an empty data path and no folder given to the constructor, the client has nowhere to
    // write and must say so in the log.
    engine::Application::SetPersistentDataPath("");
    engine::FileProgressionClient().ProgressionEvent(engine::ProgressionStatus::Start, "x");
    EXPECT_TRUE(w.LogContains("analytics: no data folder"));
}

TEST_F(AnalyticsFilesTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    TempDir dir;
    // 0xff and 0xfe never occur in UTF-8, 0xc3 lacks its second byte and 0x80 lacks a lead byte.
    // By default nlohmann's dump throws on such text, so event name, key and value are each tried.
    engine::FileAppEventClient(dir.str()).Event(
        std::string("bad\xff\xfe", 5), std::nullopt,
        {{std::string("k\xc3", 2), std::string("v\x80", 2)}});
    const auto app = ReadLines(dir.path() / "analytics/app-events.jsonl");
    ASSERT_EQ(app.size(), 1u);
    // Just the valid prefix is compared, which leaves the form of the replacement open.
    EXPECT_EQ(app[0]["event"].get<std::string>().substr(0, 3), "bad");
}

}  // namespace
