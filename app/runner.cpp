#include "app/runner.h"

#include "app/autopilot.h"
#include "app/dev_reload.h"
#include "app/frame_input.h"
#include "app/headless_stats.h"
#include "app/level_tally.h"
#include "app/run_setup.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/data_dir_lock.h"
#include "engine/platform/quit_signals.h"
#include "game/boat/tool_reach.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace app {

int RunHeadless(const Options& options) {
    Options o = options;
    engine::DataDirLock lock;
    if (const int code = ClaimDataDir(o, lock)) return code;
    FrameInput input;
    if (!input.Open(o)) return kExitBadInput;
    auto world = MakeWorld(o);
    if (!world) return kExitBadInput;
    // A dumped scene shows the tools where a window would draw them.
    if (!o.dumpScene.empty()) game::ToolReach::SetDrawn(true);
    // A content file that cannot be loaded is bad input, like a bad option.
    if (!OpenFirstScene(*world, o)) return kExitBadInput;
    std::unique_ptr<Autopilot> pilot;
    if (o.autoplay) pilot = std::make_unique<Autopilot>(*world);
    std::unique_ptr<DevReload> dev;
    if (o.dev) dev = std::make_unique<DevReload>();
    std::unique_ptr<HeadlessStats> stats;
    if (o.stats) {
        stats = std::make_unique<HeadlessStats>();
        world->SetProfile(&stats->profile());
    }
    std::unique_ptr<LevelTally> tally;
    if (!o.levelLog.empty()) {
        tally = std::make_unique<LevelTally>(o.levelLog);
        std::string error;
        if (!tally->Open(error)) {
            std::fprintf(stderr, "canalsweep: %s\n", error.c_str());
            return 1;
        }
    }
    bool reached = false;
    int exitCode = 0;
    int64_t frame = 0;
    const int64_t last = input.replaying() && (o.frames < 0 || o.frames > input.replayFrames())
                             ? input.replayFrames()
                             : o.frames;
    while (last < 0 || frame < last) {
        // Both clocks advance by the fixed (or recorded) frame time, so a run is the same
        // every time.
        float dt = static_cast<float>(o.dt);
        if (pilot) pilot->BeforeFrame(dt);
        dt = input.Feed(*world, frame, dt);
        input.Record(*world, frame, dt);
        if (dev) dev->BeforeFrame(*world);
        world->Frame(dt);
        ++frame;
        if (!DumpAtFrame(*world, o, frame)) exitCode = kExitMissedGoal;
        if (stats) stats->EndTurn();
        if (tally) tally->AfterFrame(*world);
        // An empty level would play for ever, or be won by nothing; the content is bad input.
        if (!LevelSpawnErrors().empty()) {
            engine::Log::Error("content: the level template has errors (above); stopping");
            exitCode = kExitBadInput;
            break;
        }
        // The scenes stay as they were, so the run would wait for the new one for ever.
        if (!engine::SceneManager::FailedLoadErrors().empty()) {
            engine::Log::Error("content: a scene could not be loaded (above); stopping");
            exitCode = kExitBadInput;
            break;
        }
        if ((reached = ReachedUntilLevel(o, frame))) break;
        if (engine::Application::isQuitting() || engine::QuitSignal() != 0) break;
    }
    if (stats) {
        world->SetProfile(nullptr);
        stats->Finish();
    }
    if (tally && !tally->Finish()) {
        std::fprintf(stderr, "canalsweep: --level-log: writing \"%s\" failed\n", o.levelLog.c_str());
        exitCode = 1;
    }
    const int missed = UntilLevelOutcome(o, frame, reached);
    const auto quitStart = HeadlessStats::Clock::now();
    const int finished = FinishRun(*world, o);
    // The teardown is part of quitting: timed with it, in the order the scope would end.
    tally.reset();
    dev.reset();
    pilot.reset();
    world.reset();
    if (stats) {
        const std::chrono::duration<double> quit = HeadlessStats::Clock::now() - quitStart;
        std::printf("stats: quit in %.3f s\n", quit.count());
        std::fflush(stdout);
    }
    if (!input.Close()) exitCode = kExitMissedGoal;
    if (const int signalled = SignalExitCode()) return signalled;
    return std::max({exitCode, finished, missed});
}

}  // namespace app
