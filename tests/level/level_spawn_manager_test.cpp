// Level selection: play order, loops over the non-tutorial templates, and the authored values
// that would divide by zero or name a template that is not there.
#include "game/level/level_spawn_manager.h"

#include "engine/core/object.h"
#include "game/framework/sa.h"
#include "game/level/level_order.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace {

using game::LevelSpawnManager;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

/// Level templates "Levels/Level 1" .. "Levels/Level <count>", each named "L<n>".
struct LevelAssets {
    // The directory lives as long as this struct, so the tests declare it ahead of the TestWorld
    // that reads from it.
    TempDir dir;
    explicit LevelAssets(int count) {
        // Templates are numbered from 1, and the object name "L<n>" differs from the asset name,
        // so the name of the spawned object tells which file was used.
        for (int n = 1; n <= count; ++n)
            WriteFile(dir.path() / ("resources/Levels/Level " + std::to_string(n) + ".json"),
                      R"({"name": "L)" + std::to_string(n) + R"("})");
        // Sits outside "Levels/" and has no number, so level selection cannot reach it. The
        // override test names it directly.
        WriteFile(dir.path() / "resources/Extra.json", R"({"name": "Extra"})");
    }
};

class LevelSpawnTest : public ::testing::Test {
protected:
    // Call this before Run, since the spawner reads the record in its start step. The saved level
    // is one less than the level to be played: 0 saved means level 1 comes next.
    static void SaveLevel(int32_t level) {
        game::SA::Hide::State().record = {};
        game::SA::Hide::State().record.level = level;
    }
    /// Loads a scene with one spawner carrying `fields` and runs its start step.
    static LevelSpawnManager* Run(TestWorld& w, const std::string& fields) {
        // The comma is added only when there are fields, so an empty string still gives valid
        // JSON.
        const bool ok = w.Load(R"({"objects": [{"name": "Spawner", "components": [
            {"type": "LevelSpawnManager")" + (fields.empty() ? "" : ", " + fields) + "}]}]}");
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // Callers check the returned pointer instead.
        EXPECT_TRUE(ok);
        w.Step();
        return w.Get<LevelSpawnManager>("Spawner");
    }
    // Returns an empty string when no level was spawned, so a comparison with an expected name
    // fails cleanly instead of dereferencing null.
    static std::string Spawned() {
        engine::Object* o = LevelSpawnManager::currentLevel.get();
        return o ? o->name() : "";
    }
    static std::string LogText(const TestWorld& w) {
        std::string all;
        for (const auto& l : w.log()) all += l + "\n";
        return all;
    }
};

// Covers the order by itself, without a world: a range 1..n with some numbers taken out, read by
// position.
TEST(LevelOrderTest, RemovesFirstOccurrenceAndIndexesWithoutStoringEveryNumber) {
    game::LevelOrder order;
    order.Fill(10);
    EXPECT_EQ(order.Count(), 10);
    EXPECT_TRUE(order.Remove(1));
    EXPECT_TRUE(order.Remove(2));
    EXPECT_FALSE(order.Remove(2));   // already gone
    EXPECT_FALSE(order.Remove(11));  // not among 1..10
    EXPECT_FALSE(order.Remove(0));
    ASSERT_EQ(order.Count(), 8);
    // With 1 and 2 gone, position 0 holds 3 and position 7 holds 10.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(order.At(i), i + 3) << i;
    EXPECT_EQ(order.At(8), 0);  // out of range reads as no template
    EXPECT_EQ(order.At(-1), 0);
    // Eight numbers remain, so position 8 wraps to 0, which holds 3, and -1 wraps to 7, which
    // holds 10.
    EXPECT_EQ(order.Wrap(8), 3);
    EXPECT_EQ(order.Wrap(-1), 10);  // a negative position wraps to the end, never below 0

    // A stored list of this length would need about 8 GB. Refilling also has to forget the earlier
    // removals: with 5 alone gone, position 4 holds 6, whereas with 1 and 2 still missing it would
    // hold 8.
    order.Fill(INT32_MAX);
    order.Remove(5);
    EXPECT_EQ(order.At(4), 6);
    EXPECT_EQ(order.At(INT32_MAX - 2), INT32_MAX);

    // A negative count gives an empty order, and Wrap answers 0 there, where a plain remainder
    // would divide by zero.
    order.Fill(-3);
    EXPECT_TRUE(order.Empty());
    EXPECT_EQ(order.Wrap(7), 0);
}

// One row of the table: the authored fields and the saved level go in, and the last three values
// are what the spawner should work out. levelNumber keeps counting up, while levelName is the
// number of the template played.
struct SpawnCase {
    const char* name;
    const char* fields;
    int32_t savedLevel;
    int32_t levelNumber;
    int32_t levelName;
    int32_t loops;
};

class LevelSpawnTableTest : public LevelSpawnTest,
                            public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(LevelSpawnTableTest, PicksTemplateAndCountsLoops) {
    const SpawnCase& c = GetParam();
    LevelAssets assets(10);
    TestWorld w(assets.dir.str());
    SaveLevel(c.savedLevel);
    LevelSpawnManager* s = Run(w, c.fields);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(LevelSpawnManager::scr.get(), s);
    EXPECT_EQ(s->levelNumber, c.levelNumber);
    EXPECT_EQ(s->levelName, c.levelName);
    EXPECT_EQ(s->loops, c.loops);
    EXPECT_EQ(Spawned(), "L" + std::to_string(c.levelName));
    // No row may produce a complaint, including those with stray or repeated tutorial numbers:
    // these are accepted as authored.
    EXPECT_FALSE(w.LogContains("LevelSpawnManager")) << LogText(w);
}

// After the first pass the loop runs over templates 3 to 10, eight in all. The two tutorial
// entries also shift the saved level: 17 gives (17 - 2) / 8 = 1 loop with remainder 7, and
// position 7 holds template 10.
constexpr const char* kTen = R"("levelCount": 10, "tutorialLevels": [1, 2])";
constexpr const char* kOne = R"("levelCount": 1)";
// The order keeps all three templates, yet the shift is 1. Saved level 3 gives 2 / 3 = 0 loops and
// position 2, template 3. Saved level 4 gives 3 / 3 = 1 loop and position 0, template 1.
constexpr const char* kStray = R"("levelCount": 3, "tutorialLevels": [7])";
constexpr const char* kTwice = R"("levelCount": 4, "tutorialLevels": [2, 2])";

// The last row saves INT32_MAX, where adding 1 would overflow. The expected level number therefore
// stays at the maximum.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSpawnTableTest,
    ::testing::Values(
        SpawnCase{"FirstLevel", kTen, 0, 1, 1, 0}, SpawnCase{"LastTemplate", kTen, 9, 10, 10, 0},
        SpawnCase{"FirstLoop", kTen, 10, 11, 3, 1}, SpawnCase{"EndOfFirstLoop", kTen, 17, 18, 10, 1},
        SpawnCase{"SecondLoop", kTen, 18, 19, 3, 2},
        SpawnCase{"SingleTemplateFirst", kOne, 0, 1, 1, 0},
        SpawnCase{"SingleTemplateLoops", kOne, 1, 2, 1, 1},
        SpawnCase{"SingleTemplateLater", kOne, 6, 7, 1, 6},
        // A tutorial number outside 1..levelCount removes nothing but still shifts.
        SpawnCase{"StrayTutorialShift", kStray, 3, 4, 3, 0},
        SpawnCase{"StrayTutorialNext", kStray, 4, 5, 1, 1},
        // The second 2 is skipped, yet counts in the shift: (5 - 2) / 3 and 3 mod 3.
        SpawnCase{"RepeatedTutorial", kTwice, 5, 6, 1, 1},
        SpawnCase{"SavedLevelAtMaximum", kOne, INT32_MAX, INT32_MAX, 1, INT32_MAX}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelSpawnTest, AuthoredValuesThatBreakTheOrderAreLoggedAndPlayable) {
    struct Case {
        const char* fields;
        int32_t savedLevel;
        int32_t levelName;
        int32_t loops;
        const char* logged;
    };
    // In the last row both templates are kept but the shift of 2 still applies: saved level 5
    // gives (5 - 2) / 2 = 1 loop with remainder 1, so template 2 is played.
    const Case cases[] = {
        {R"("levelCount": 0)", 3, 1, 3, "field levelCount is 0, below 1; using 1"},
        {R"("levelCount": -5)", 0, 1, 0, "field levelCount is -5"},
        // Every template is a tutorial one: loop over all of them instead of dividing by 0.
        {R"("levelCount": 2, "tutorialLevels": [1, 2])", 2, 1, 0,
         "field tutorialLevels removes every template"},
        {R"("levelCount": 2, "tutorialLevels": [2, 1])", 5, 2, 1,
         "field tutorialLevels removes every template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        LevelAssets assets(3);
        TestWorld w(assets.dir.str());
        SaveLevel(c.savedLevel);
        LevelSpawnManager* s = Run(w, c.fields);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->levelName, c.levelName);
        EXPECT_EQ(s->loops, c.loops);
        EXPECT_EQ(Spawned(), "L" + std::to_string(c.levelName));
        EXPECT_TRUE(w.LogContains(c.logged)) << LogText(w);
        // The message also has to name the object, so that the bad value can be found in the
        // content.
        EXPECT_TRUE(w.LogContains("LevelSpawnManager on \"Spawner\"")) << LogText(w);
    }
}

TEST_F(LevelSpawnTest, MissingTemplateSpawnsNothingAndSaysWhich) {
    LevelAssets assets(3);
    TestWorld w(assets.dir.str());
    SaveLevel(3);
    // Five levels are promised but three files exist, and saved level 3 asks for number 4.
    // levelName keeps the 4 even though nothing could be spawned.
    LevelSpawnManager* s = Run(w, R"("levelCount": 5)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->levelName, 4);
    EXPECT_EQ(LevelSpawnManager::currentLevel.get(), nullptr);
    EXPECT_EQ(s->SpawnedTemplate(), nullptr);
    EXPECT_TRUE(w.LogContains("LevelSpawnManager on \"Spawner\": no level template "
                              "\"Levels/Level 4\" for field levelName 4"))
        << LogText(w);
    w.Step(3);  // the scene runs on without level content
}

TEST_F(LevelSpawnTest, NegativeSavedLevelWrapsIntoTheList) {
    LevelAssets assets(3);
    TestWorld w(assets.dir.str());
    SaveLevel(-1);
    LevelSpawnManager* s = Run(w, R"("levelCount": 3)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->levelNumber, 0);
    // Position -1 wraps to the last of three templates.
    EXPECT_EQ(s->levelName, 3);
    EXPECT_EQ(Spawned(), "L3");
}

TEST_F(LevelSpawnTest, HugeLevelCountNeedsNoList) {
    LevelAssets assets(6);
    TestWorld w(assets.dir.str());
    SaveLevel(5);
    LevelSpawnManager* s = Run(w, R"("levelCount": 2147483647, "tutorialLevels": [1])");
    ASSERT_NE(s, nullptr);
    // The count includes tutorial level 1: the first pass plays every template, and tutorial
    // numbers are taken out once the levels start to loop.
    EXPECT_EQ(s->LevelList().Count(), INT32_MAX);
    EXPECT_EQ(Spawned(), "L6");
}

// Each block has a world of its own, so the level and spawner of one setting are gone before the
// next is tried.
TEST_F(LevelSpawnTest, SpawnFlagAndEditorOverride) {
    LevelAssets assets(3);
    {
        TestWorld w(assets.dir.str());
        SaveLevel(1);
        LevelSpawnManager* s = Run(w, R"("levelCount": 3, "spawn": false)");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->levelNumber, 2);  // values are still worked out
        EXPECT_EQ(LevelSpawnManager::currentLevel.get(), nullptr);
        EXPECT_EQ(w.Find("L2"), nullptr);
    }
    {
        TestWorld w(assets.dir.str());
        SaveLevel(1);
        LevelSpawnManager* s =
            Run(w, R"("levelCount": 3, "openThis": true, "openThisLevel": "Extra")");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Spawned(), "Extra");
        EXPECT_EQ(s->levelName, 0);  // the override leaves the template number alone
    }
    {
        TestWorld w(assets.dir.str());
        SaveLevel(1);
        // openThis is set but names no template, so the choice falls back to saved level 1, which
        // plays number 2.
        LevelSpawnManager* s = Run(w, R"("levelCount": 3, "openThis": true)");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Spawned(), "L2");  // no override template: the saved level
    }
}

TEST_F(LevelSpawnTest, CurrentLevelIsEmptiedWithTheSpawner) {
    LevelAssets assets(2);
    TestWorld w(assets.dir.str());
    SaveLevel(0);
    ASSERT_NE(Run(w, R"("levelCount": 2)"), nullptr);
    ASSERT_NE(LevelSpawnManager::currentLevel.get(), nullptr);
    // currentLevel is static and would otherwise outlast the spawner that set it.
    engine::Destroy(w.Find("Spawner"));
    w.Step();
    EXPECT_EQ(LevelSpawnManager::currentLevel.get(), nullptr);
    EXPECT_NE(w.Find("L1"), nullptr);  // the level itself belongs to the scene
}

}  // namespace
