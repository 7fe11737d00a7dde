// The level's trash registry: restoring saved flags, counting gone entries, writing the flags
// at quit, and forgetting them when the level is won.
#include "game/level/level_settings.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/framework/sa.h"
#include "game/framework/save_file.h"
#include "game/level/global_settings.h"
#include "game/level/level_spawn_manager.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::GlobalSettings;
using game::LevelSettings;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

/// Plain trash that counts itself into the level total when it starts, as floating items do.
struct CountedTrash : engine::Behaviour {
    // Start runs on objects that are active when the level begins, so the total this adds up to is
    // the number of entries the registry left visible. The null check lets the same component run
    // in a scene without GlobalSettings.
    void Start() {
        if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash += 1;
    }
};
// Registered with an empty field list, which is enough for level text to name the type.
CS_TYPE(CountedTrash) {}

/// "Levels/Level 1": a registry on the template root and `count` self-counting entries.
std::string LevelTemplate(int count, const std::string& extraFields = "") {
    // The two lists are built in step, so position i in "trashes" refers to the child "T<i>". The
    // tests rely on that when they match a saved flag to an entry.
    std::string children, refs;
    for (int i = 0; i < count; ++i) {
        const std::string n = "T" + std::to_string(i);
        children += std::string(i ? ", " : "") + R"({"name": ")" + n +
                    R"(", "components": [{"type": "CountedTrash"}]})";
        refs += std::string(i ? ", " : "") + "\"" + n + "\"";
    }
    // extraFields is pasted straight after the bracket that closes "trashes", so a non-empty value
    // has to begin with its own comma, as in `, "shipAmount": "one"`.
    return R"({"name": "Level", "components": [{"type": "LevelSettings", "trashes": [)" + refs +
           "]" + extraFields + "}], \"children\": [" + children + "]}";
}

class LevelSettingsTest : public ::testing::Test {
protected:
    // The save record is static and outlives a test, so it is cleared here. The save path points
    // into this test's own directory, which keeps FromFile from reading another test's file.
    void SetUp() override {
        engine::Application::SetPersistentDataPath(data.str());
        game::SA::Hide::State().record = {};
    }
    /// A level scene whose spawner instantiates `levelTemplate`, run for one frame.
    void Play(const std::string& levelTemplate) {
        // The template has to be on disk before the step below, in which the spawner looks it up.
        // With the saved level at 0 the spawner picks level 1, hence the file name.
        WriteFile(assets.path() / "resources/Levels/Level 1.json", levelTemplate);
        world = std::make_unique<TestWorld>(assets.str());
        ASSERT_TRUE(world->Load(R"({"objects": [
            {"name": "Spawner", "components": [{"type": "LevelSpawnManager"}]},
            {"name": "Hud", "components": [{"type": "GlobalSettings"}]}]})"));
        // One frame covers the whole start: the spawner instantiates the template, the registry
        // applies the saved flags, and the remaining entries add themselves to the total.
        world->Step();
        ASSERT_NE(LevelSettings::scr.get(), nullptr);
    }
    // Flags and Values convert between the game's list and std::vector<bool>, so that a test can
    // write flags as a literal and compare them with EXPECT_EQ.
    static game::BoolList Flags(const std::vector<bool>& values) {
        game::BoolList list;
        for (bool v : values) list.Add(v);
        return list;
    }
    static std::vector<bool> Values(const game::BoolList& list) {
        std::vector<bool> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
        return out;
    }
    // The path starts at "Level", the name of the template root. Hidden entries are found too,
    // which the tests need in order to read activeSelf on them.
    engine::Object* Entry(int i) { return world->Find("Level/T" + std::to_string(i)); }
    // Reads the file back instead of the record in memory, so a test can tell a value that was
    // really written from one that was merely set.
    game::SaveData FromFile() const { return game::ReadSaveFile(data.str() + "/save.data").data; }

    // Members are destroyed in reverse order, so the world goes before the directories it reads
    // from and saves into. Keep `world` declared last.
    TempDir data, assets;
    std::unique_ptr<TestWorld> world;
};

TEST_F(LevelSettingsTest, FirstPlayMarksEveryEntryPresent) {
    Play(LevelTemplate(4));
    // SetUp cleared the record, so these four flags were filled in during Play.
    EXPECT_EQ(Values(game::SA::Data().trashes), std::vector<bool>(4, true));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Entry(i)->activeSelf()) << i;
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalTrash, 4);
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalClearedTrash, 0);
    EXPECT_EQ(LevelSettings::scr->shipAmount, LevelSettings::ShipAmount::four);
}

TEST_F(LevelSettingsTest, RestartRemovesGoneEntriesAndCountsThemOnce) {
    std::vector<bool> saved(10, true);
    // Index 9 is the last entry, so a loop that stopped one short would show up here.
    saved[1] = saved[4] = saved[9] = false;
    // The flags go into the record before Play, because the registry reads them in the first
    // frame.
    game::SA::Hide::State().record.trashes = Flags(saved);
    Play(LevelTemplate(10));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Entry(i)->activeSelf(), saved[i]) << i;
    // 3 from the registry plus 7 present entries counting themselves; hidden ones never start.
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalTrash, 10);
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalClearedTrash, 3);
    EXPECT_EQ(Values(game::SA::Data().trashes), saved);
}

TEST_F(LevelSettingsTest, AGoneSlickCountsItsWeightInsteadOfOne) {
    // Flags pair with "trashes" by position: false is the slick's, true is T0's.
    game::SA::Hide::State().record.trashes = Flags({false, true});
    Play(R"({"name": "Level", "components": [{"type": "LevelSettings",
        "trashes": ["Slick", "T0"]}], "children": [
        {"name": "Slick", "components": [{"type": "OilTrash", "percentage": 10,
                                          "spawnPercentage": 2}]},
        {"name": "T0", "components": [{"type": "CountedTrash"}]}]})");
    EXPECT_FALSE(world->Find("Level/Slick")->activeSelf());
    // A slick starts at 0 whatever percentage is authored, so it paid 90 / 2 before it went.
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalTrash, 45 + 1) << "90 / 2, plus T0";
    // Just the slick is gone. T0 is present, so it adds 1 to the total and nothing to the cleared
    // count.
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalClearedTrash, 45);
}

TEST_F(LevelSettingsTest, FlagsOfAnotherLengthAreResetToAllPresent) {
    // Three flags cannot be matched to five entries, so none is used: even T0 to T2, whose
    // positions hold false, come back as present.
    game::SA::Hide::State().record.trashes = Flags({false, false, false});
    Play(LevelTemplate(5));
    EXPECT_EQ(Values(game::SA::Data().trashes), std::vector<bool>(5, true));
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalClearedTrash, 0);
}

TEST_F(LevelSettingsTest, EmptyRegistryEntryIsLoggedAndSkipped) {
    // The empty entry keeps its position: flag 0 belongs to null and flag 1 to T0. T0 is therefore
    // hidden, and the cleared count is 1 although two flags are false.
    game::SA::Hide::State().record.trashes = Flags({false, false});
    Play(R"({"name": "Level", "components": [{"type": "LevelSettings", "trashes": [null, "T0"]}],
        "children": [{"name": "T0", "components": [{"type": "CountedTrash"}]}]})");
    EXPECT_TRUE(world->LogContains("LevelSettings on \"Level\": field trashes[0] is empty"));
    EXPECT_FALSE(world->Find("Level/T0")->activeSelf());
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalClearedTrash, 1);
}

TEST_F(LevelSettingsTest, AuthoredShipAmountAndReferences) {
    Play(LevelTemplate(1, R"(, "shipAmount": "one", "endBoats": "T0", "endSpots": ["T0"])"));
    EXPECT_EQ(LevelSettings::scr->shipAmount, LevelSettings::ShipAmount::one);
    EXPECT_EQ(LevelSettings::scr->endBoats.get(), Entry(0));
    ASSERT_EQ(LevelSettings::scr->endSpots.size(), 1u);
}

TEST_F(LevelSettingsTest, QuitWritesWhichEntriesArePresent) {
    Play(LevelTemplate(4));
    // Presence is taken from the entries' active state at shutdown. Switching off 0 and 2 gives
    // false, true, false, true, both in memory and in the file.
    Entry(0)->SetActive(false);
    Entry(2)->SetActive(false);
    world->Step();
    world->world().Shutdown();
    const std::vector<bool> expected{false, true, false, true};
    EXPECT_EQ(Values(game::SA::Data().trashes), expected);
    EXPECT_EQ(Values(FromFile().trashes), expected);
}

TEST_F(LevelSettingsTest, WinEmptiesTheFlagsBeforeItsSaveAndQuitKeepsThemEmpty) {
    Play(LevelTemplate(3));
    Entry(1)->SetActive(false);
    // Sets the flags by hand to match entry 1 being off, so the win has a non-empty list to clear.
    game::SA::Hide::State().record.trashes = Flags({true, false, true});
    game::SA::SetIsGame(true);
    game::SA::EndGame(true, 0, false, false);
    // Read before Shutdown, so this is the save made by the win and not the one made at quit.
    // Level 1 confirms it, since the record started at 0.
    const game::SaveData saved = FromFile();
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.trashes.Count(), 0);
    EXPECT_EQ(game::SA::Data().trashes.Count(), 0);

    world->world().Shutdown();  // quitting on the win panel
    // The entries still exist at this point, so a quit that collected flags as usual would have
    // written three of them.
    EXPECT_EQ(FromFile().trashes.Count(), 0);
}

TEST_F(LevelSettingsTest, LossKeepsTheFlags) {
    game::SA::Hide::State().record.trashes = Flags({true, false});
    Play(LevelTemplate(2));
    game::SA::SetIsGame(true);
    // The first argument is what separates a loss from the win above, and the flags have to
    // survive it so that a retry finds the same entries gone.
    game::SA::EndGame(false, 0, false, false);
    EXPECT_EQ(Values(game::SA::Data().trashes), (std::vector<bool>{true, false}));
}

TEST_F(LevelSettingsTest, DestroyedRegistryStopsListening) {
    Play(LevelTemplate(2));
    // Compared as a difference, because onEnd is shared and may hold other listeners besides the
    // registry.
    const size_t listeners = game::SA::onEnd->size();
    engine::Destroy(world->Find("Level"));
    world->Step();
    EXPECT_EQ(game::SA::onEnd->size(), listeners - 1);
}

}  // namespace
