// --stats in headless runs: the world times its frame steps, and the report names each step.
#include "app/headless_stats.h"

#include "engine/core/frame_profile.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

TEST(HeadlessStatsTest, WorldTimesEveryFrameWhileAProfileIsAttached) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.Load(R"({"objects": [{"name": "A"}]})"));
    engine::FrameProfile p;
    tw.world().SetProfile(&p);
    tw.Step(3);
    tw.world().SetProfile(nullptr);
    tw.Step(2);
    EXPECT_EQ(p.frames, 3);
    for (double s : p.seconds) EXPECT_GE(s, 0);

    const std::string line = app::HeadlessStats::Line(p, 0.5);
    EXPECT_EQ(line.rfind("6 frames/s, 166.6667 ms/frame: input ", 0), 0u) << line;
    for (int i = 0; i < static_cast<int>(engine::FrameStep::Count); ++i)
        EXPECT_NE(line.find(engine::FrameStepName(static_cast<engine::FrameStep>(i))),
                  std::string::npos);
    EXPECT_NE(line.find(", other "), std::string::npos);
    // No time measured yet reads as zero, not as a division by zero.
    EXPECT_EQ(app::HeadlessStats::Line(engine::FrameProfile{}, 0).rfind("0 frames/s, 0.0000", 0), 0u);
}

}  // namespace
