// The trash counter sweeps the last 1 to 4 pieces of its kind below it, and nothing else.
#include "game/boat/trash_counter.h"

#include "engine/core/object.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using game::GlobalSettings;
using game::TrashCounter;
using testing_support::TestWorld;

// Load builds a scene around one counter and runs its first frame; the tests then call
// GetRemaining by hand and compare ActivePieces with the totals. The world is shared by all loads
// within a test, so pointers taken from an earlier load must not be used after the next one.
class TrashCounterTest : public ::testing::Test {
protected:
    /// A counter of `kind` over `active` live pieces of `type` (one nested a level down) and
    /// one hidden piece, beside a piece of the other kind.
    TrashCounter* Load(const std::string& kind, const std::string& type, int active) {
        // The hidden piece opens the list, so each later piece can simply be put after a comma,
        // and zero live pieces still give valid JSON.
        std::string pieces = R"({"name": "Hidden", "active": false, "components": [{"type": ")" +
                             type + R"("}]})";
        for (int i = 0; i < active; ++i) {
            const std::string piece = R"({"name": "P)" + std::to_string(i) +
                                      R"(", "components": [{"type": ")" + type + R"("}]})";
            // The first piece goes inside a group, so a counter that looked at its direct children
            // alone would miss it.
            pieces += ", " + (i == 0 ? R"({"name": "Group", "children": [)" + piece + "]}" : piece);
        }
        const std::string other = type == "Metal" ? "CollectableThrash" : "Metal";
        // An ASSERT would not compile here, since it returns without a value; the callers check
        // the returned pointer instead.
        EXPECT_TRUE(w.Load(R"({"objects": [
            {"name": "Hud", "components": [{"type": "GlobalSettings"}]},
            {"name": "Counter", "components": [{"type": "TrashCounter", "trash": ")" + kind +
                           R"("}], "children": [)" + pieces + R"(]},
            {"name": "Other", "components": [{"type": ")" + other + R"("}]}]})"));
        // Runs the start steps, after which the total of the level's trash is ready to read.
        w.Step();
        return w.Get<TrashCounter>("Counter");
    }
    int ActivePieces() {
        int n = 0;
        for (const auto& c : w.Find("Counter")->children()) {
            // Looks at the flag of the piece within the group, so hiding the group alone would not
            // pass as a sweep.
            if (c->name() == "Group") n += c->children()[0]->activeSelf() ? 1 : 0;
            else if (c->name() != "Hidden") n += c->activeSelf() ? 1 : 0;
        }
        return n;
    }
    TestWorld w;
};

TEST_F(TrashCounterTest, SweepsOneToFourPiecesOfItsKind) {
    struct Case {
        const char* kind;
        const char* type;
        int active;
        bool swept;
    };
    // The limits are 1 and 4: at 0 there is nothing to sweep, and from 5 on the pieces are left
    // for the player.
    const Case cases[] = {
        {"plastic", "CollectableThrash", 0, false},
        {"plastic", "CollectableThrash", 1, true},
        {"plastic", "CollectableThrash", 4, true},
        {"plastic", "CollectableThrash", 5, false},
        {"metal", "Metal", 1, true},
        {"metal", "Metal", 4, true},
        {"metal", "Metal", 5, false},
        {"plastic", "CollectableThrash", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " x" + std::to_string(c.active));
        TrashCounter* counter = Load(c.kind, c.type, c.active);
        ASSERT_NE(counter, nullptr);
        // Fetched anew after every load, because each scene brings its own settings object.
        GlobalSettings* g = GlobalSettings::scr.get();
        ASSERT_NE(g, nullptr);
        const float total = g->totalTrash;
        // The hidden piece is left out of the total: four live pieces give 4 + 1 = 5.
        EXPECT_FLOAT_EQ(total, static_cast<float>(c.active + 1));  // the pieces and "Other"

        counter->GetRemaining();
        // The hidden piece is not counted; past five the count stops.
        EXPECT_EQ(counter->Remaining(), static_cast<size_t>(std::min(c.active, 5)));
        EXPECT_EQ(ActivePieces(), c.swept ? 0 : c.active);
        // A sweep credits its pieces as cleared, 4 for four pieces, while the total below stays
        // put. Remaining keeps the number found before the sweep.
        EXPECT_FLOAT_EQ(g->totalClearedTrash, c.swept ? static_cast<float>(c.active) : 0.0f);
        EXPECT_FLOAT_EQ(g->totalTrash, total);
        EXPECT_TRUE(w.Find("Other")->activeSelf());  // the other kind is left alone
    }
}

TEST_F(TrashCounterTest, CountsOnlyItsOwnKind) {
    // Two pieces would be few enough to sweep, so a count of 0 shows that the kind was checked.
    // The metal piece in this scene lies outside the counter and must not be counted either.
    TrashCounter* counter = Load("metal", "CollectableThrash", 2);
    ASSERT_NE(counter, nullptr);
    counter->GetRemaining();
    EXPECT_EQ(counter->Remaining(), 0u);
    EXPECT_EQ(ActivePieces(), 2);

    // Logs are only gathered, never cleared.
    counter = Load("log", "CollectableThrash", 2);
    ASSERT_NE(counter, nullptr);
    counter->GetRemaining();
    EXPECT_EQ(counter->Remaining(), 0u);
    EXPECT_EQ(ActivePieces(), 2);
    // Nothing was credited as cleared, in line with the two pieces still standing.
    EXPECT_FLOAT_EQ(GlobalSettings::scr->totalClearedTrash, 0);
}

}  // namespace
