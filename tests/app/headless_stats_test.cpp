// --stats in headless runs: the world times its frame steps, and the report names each step.
#include "app/headless_stats.h"

#include "engine/core/frame_profile.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <array>

namespace {

using engine::FrameStep;

TEST(HeadlessStatsTest, WorldTimesEveryFrameWhileAProfileIsAttached) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.Load(R"({"objects": [{"name": "A"}]})"));
    engine::FrameProfile p;
    tw.world().SetProfile(&p);
    tw.Step(3);
    tw.world().SetProfile(nullptr);
    tw.Step(2);
    EXPECT_EQ(p.frames, 3);
    for (int i = 0; i < engine::FrameProfile::kSteps; ++i)
        EXPECT_GE(p.seconds(static_cast<FrameStep>(i)), 0);

    const std::string line = app::HeadlessStats::Line(p, 0.5);
    EXPECT_EQ(line.rfind("6 frames/s, 166.6667 ms/frame: input ", 0), 0u) << line;
    for (int i = 0; i < engine::FrameProfile::kSteps; ++i)
        EXPECT_NE(line.find(engine::FrameStepName(static_cast<FrameStep>(i))), std::string::npos);
    EXPECT_NE(line.find(", other "), std::string::npos);
    // No time measured yet reads as zero, not as a division by zero.
    EXPECT_EQ(app::HeadlessStats::Line(engine::FrameProfile{}, 0).rfind("0 frames/s, 0.0000", 0), 0u);
}

TEST(HeadlessStatsTest, StepsAreTimedOnAnEvenEighthOfFramesAndRareWorkOnEveryFrame) {
    // Timed frames: about one in 8, and as often on every phase of a 2-, 4-, 6- or 8-frame
    // rhythm, so work done every few frames is not over- or under-counted.
    engine::FrameProfile p;
    constexpr int kFrames = 96000;
    std::array<int, 24> byPhase{};  // 24: a multiple of each rhythm
    int timed = 0;
    for (int f = 0; f < kFrames; ++f)
        if (p.DrawTimedFrame()) {
            ++timed;
            ++byPhase[static_cast<size_t>(f % 24)];
        }
    EXPECT_NEAR(timed, kFrames / 8, kFrames / 80);
    for (int n : {2, 4, 6, 8}) {
        for (int phase = 0; phase < n; ++phase) {
            int in = 0;
            for (int i = phase; i < 24; i += n) in += byPhase[static_cast<size_t>(i)];
            EXPECT_NEAR(in, timed / n, timed / n / 8) << "rhythm " << n << " phase " << phase;
        }
    }

    // A step's estimate: its rare-work seconds plus its timed seconds scaled to every frame.
    engine::FrameProfile q;
    q.frames = 80;
    q.timedFrames = 10;
    q.sampled[static_cast<size_t>(FrameStep::Physics)] = 0.5;
    q.rare[static_cast<size_t>(FrameStep::SceneLoad)] = 0.25;
    q.sampled[static_cast<size_t>(FrameStep::Destroy)] = 0.125;
    q.rare[static_cast<size_t>(FrameStep::Destroy)] = 1;
    EXPECT_DOUBLE_EQ(q.seconds(FrameStep::Physics), 4);
    EXPECT_DOUBLE_EQ(q.seconds(FrameStep::SceneLoad), 0.25);
    EXPECT_DOUBLE_EQ(q.seconds(FrameStep::Destroy), 2);
    EXPECT_DOUBLE_EQ(q.total(), 6.25);
    EXPECT_EQ(app::HeadlessStats::Line(q, 12.5).rfind("6 frames/s, 156.2500 ms/frame: input 0.0%, "
                                                      "starts 0.0%, physics 32.0%",
                                                      0),
              0u);
    // Sums of two windows add up; the draw goes on where it was after a clear.
    engine::FrameProfile sum;
    sum.Add(q);
    sum.Add(q);
    EXPECT_DOUBLE_EQ(sum.seconds(FrameStep::Physics), 8);
    engine::FrameProfile a, b;
    for (int i = 0; i < 5; ++i) {
        a.DrawTimedFrame();
        b.DrawTimedFrame();
    }
    a.Clear();
    for (int i = 0; i < 64; ++i) EXPECT_EQ(a.DrawTimedFrame(), b.DrawTimedFrame());

    // Frames with destruction queued time that step whether or not the frame is drawn; it
    // never lands in the sums that are scaled up.
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.Load(R"({"objects": []})"));
    engine::FrameProfile w;
    tw.world().SetProfile(&w);
    for (int i = 0; i < 40; ++i) {
        engine::Destroy(engine::CreateObject("gone"));
        tw.Step();
    }
    tw.world().SetProfile(nullptr);
    EXPECT_EQ(w.frames, 40);
    EXPECT_LT(w.timedFrames, 40);
    EXPECT_EQ(w.sampled[static_cast<size_t>(FrameStep::Destroy)], 0);
    EXPECT_GT(w.rare[static_cast<size_t>(FrameStep::Destroy)], 0);
}

}  // namespace
