// The stage bar: bars of finished levels, the current one, and the two stage icons.
#include "game/level/stage_bar.h"

#include "engine/ui/image.h"
#include "game/framework/sa.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::SA;
using testing_support::TestWorld;

// Five bars a stage, three stage icons; unlit bars are grey.
std::string Scene() {
    // Every bar object ends in a comma because Left, Right and Bar follow in the same array. The
    // two reference lists put commas between names only.
    std::string objects, current, finished;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        objects += R"({"name": "C)" + n + R"(", "components": [{"type": "Image", "color": "#808080"}]},)";
        objects += R"({"name": "F)" + n + R"(", "components": [{"type": "Image", "color": "#808080"}]},)";
        current += std::string(i ? "," : "") + "\"C" + n + "\"";
        finished += std::string(i ? "," : "") + "\"F" + n + "\"";
    }
    return R"({"objects": [)" + objects + R"(
        {"name": "Left", "components": [{"type": "Image"}]},
        {"name": "Right", "components": [{"type": "Image"}]},
        {"name": "Bar", "components": [{"type": "StageBar", "barsCurrent": [)" + current +
           R"(], "barsFinished": [)" + finished + R"(], "leftStage": "Left", "rightStage": "Right",
            "stages": ["S0", "S1", "S2"], "finishedColor": "#00ff00", "currentColor": "#ffff00"}]}]})";
}

// The level splits by five: the quotient picks the stage and the remainder the current bar. Level
// 7 is stage 1, bar 2. Level 14 is stage 2, whose right icon wraps round to S0, and level 15 wraps
// the stage itself back to 0.
TEST(StageBarTest, ColoursTheStageAndPicksTheIcons) {
    const struct {
        int level;
        int finished;  // bars 0..finished-1 finished, bar `finished` current
        const char *left, *right;
    } cases[] = {
        {0, 0, "S0", "S1"}, {7, 2, "S1", "S2"}, {14, 4, "S2", "S0"}, {15, 0, "S0", "S1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SA::Hide::State().record = {};
        // Set before the scene loads, because the bar draws from the record when it starts.
        SA::Hide::State().record.level = c.level;
        TestWorld w;
        ASSERT_TRUE(w.Load(Scene()));
        w.Step();
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            const engine::Color cur = w.Get<engine::Image>("C" + n)->color;
            const engine::Color fin = w.Get<engine::Image>("F" + n)->color;
            // Yellow is red 1 and blue 0, which the grey of an unlit bar does not match. Comparing
            // with i == finished also checks that the other four bars stayed unlit.
            EXPECT_EQ(cur.b == 0 && cur.r == 1, i == c.finished) << "current bar " << i;
            EXPECT_EQ(fin.g == 1 && fin.r == 0, i < c.finished) << "finished bar " << i;
        }
        EXPECT_EQ(w.Get<engine::Image>("Left")->sprite, c.left);
        EXPECT_EQ(w.Get<engine::Image>("Right")->sprite, c.right);
    }
}

TEST(StageBarTest, ANegativeSavedLevelShowsTheFirstBar) {
    TestWorld w;
    ASSERT_TRUE(w.Load(Scene()));
    w.Step();
    auto* bar = w.Get<game::StageBar>("Bar");
    // Drawn directly, replacing what the start step showed. In C++ -3 % 5 is -3, which could not
    // serve as a bar index.
    bar->Draw(-3);
    EXPECT_EQ(bar->currentLevelInStage(), 0);
    EXPECT_EQ(bar->currentStageIndex(), 0);
}

}  // namespace
