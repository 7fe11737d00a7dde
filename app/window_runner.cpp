// The windowed game: SDL window, GL renderer, mouse as touch, frame pacing, screenshots.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/autopilot.h"
#include "app/dev_reload.h"
#include "app/frame_input.h"
#include "app/run_setup.h"
#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/scene_dump.h"
#include "engine/core/time.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/screen.h"
#include "game/ui/feedback.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

/// Feeds window events into the world's input; false once the window asks to quit. While a
/// recording is replayed only the quit is taken from the window. `focusPauses` false drops
/// focus changes.
bool FeedInput(engine::Window& window, engine::World& world, bool replaying, bool focusPauses) {
    engine::InputState& in = world.input();
    bool keepGoing = true;
    for (const engine::InputEvent& e : window.Poll()) {
        if (replaying && e.type != engine::InputEventType::Quit) continue;
        if (!focusPauses && e.type == engine::InputEventType::Focus) continue;
        switch (e.type) {
            case engine::InputEventType::PointerDown: in.PointerDown(e.pointerId, e.position); break;
            case engine::InputEventType::PointerMove: in.PointerMove(e.pointerId, e.position); break;
            case engine::InputEventType::PointerUp: in.PointerUp(e.pointerId, e.position); break;
            case engine::InputEventType::KeyDown: in.KeyDown(e.key); break;
            case engine::InputEventType::KeyUp: in.KeyUp(e.key); break;
            case engine::InputEventType::Focus: in.SetFocus(e.focused); break;
            case engine::InputEventType::Stick: in.SetStick(e.position); break;
            case engine::InputEventType::Quit: keepGoing = false; break;
            default: break;
        }
    }
    return keepGoing;
}

struct Stats {
    Clock::time_point since = Clock::now();
    int frames = 0;
    double frameSeconds = 0;
    void Add(double seconds, const engine::RenderStats& r) {
        ++frames;
        frameSeconds += seconds;
        if (Clock::now() - since < std::chrono::seconds(1)) return;
        std::printf("frame %.2f ms, %d draw calls, %lld triangles\n",
                    1000.0 * frameSeconds / frames, r.drawCalls,
                    static_cast<long long>(r.triangles));
        std::fflush(stdout);
        since = Clock::now();
        frames = 0;
        frameSeconds = 0;
    }
};

/// Unattended runs (the autopilot, a screenshot of frame N) play on when another window
/// takes the focus, as window tests running side by side under one display do.
bool FocusPauses(const Options& o) { return !o.autoplay && o.screenshot.empty(); }

/// A windowed run with nowhere to show the window stops at once, saying what to do instead.
bool CanShowWindow() {
    if (engine::HasDisplay()) return true;
    std::fputs("canalsweep: no display to open the game window on (DISPLAY and WAYLAND_DISPLAY "
               "are not set).\nRun with --headless to play without a window, or start a "
               "display (for example with xvfb-run).\n",
               stderr);
    return false;
}
}  // namespace

int RunWindowed(const Options& options) {
    if (!CanShowWindow()) return 1;
    Options o = options;
    FrameInput input;
    if (!input.Open(o)) return 1;
    engine::Window window;
    engine::WindowDesc desc;
    desc.width = o.width;
    desc.height = o.height;
    if (!window.Open(desc)) {
        std::fputs("canalsweep: the game window could not be opened (see the log above); "
                   "--headless runs without one.\n",
                   stderr);
        return 1;
    }
    int exitCode = 0;
    {
        engine::Renderer renderer;
        if (!renderer.Init()) return 1;
        auto world = MakeWorld(o);
        if (!world) return 1;
        world->AddSystem<engine::RenderSystem>(renderer);
        // Splashes, coins and confetti only where someone sees them.
        game::Feedback::SetEnabled(true);
        if (!OpenFirstScene(*world, o)) return 2;
        StartSound();
        std::unique_ptr<Autopilot> pilot;
        if (o.autoplay) pilot = std::make_unique<Autopilot>(*world);
        std::unique_ptr<DevReload> dev;
        if (o.dev) dev = std::make_unique<DevReload>();
        bool reached = false;
        int64_t framesRun = 0;
        Stats stats;
        int vsync = -2;
        auto last = Clock::now();
        const int64_t lastFrame = input.replaying() && (o.frames < 0 || o.frames > input.replayFrames())
                                      ? input.replayFrames()
                                      : o.frames;
        for (int64_t frame = 0; lastFrame < 0 || frame < lastFrame; ++frame) {
            const auto start = Clock::now();
            if (!FeedInput(window, *world, input.replaying(), FocusPauses(o))) break;
            const glm::ivec2 size = window.DrawableSize();
            engine::Screen::SetResolution(size.x, size.y);
            if (engine::Application::vSyncCount() != vsync) {
                vsync = engine::Application::vSyncCount();
                window.SetVsync(vsync);
            }
            const float dt = std::chrono::duration<float>(start - last).count();
            last = start;
            float frameDt = frame == 0 ? 1.0f / 60 : dt;
            if (pilot) pilot->BeforeFrame(frameDt);
            frameDt = input.Feed(*world, frame, frameDt);
            input.Record(*world, frame, frameDt);
            if (dev) dev->BeforeFrame(*world);
            world->Frame(frameDt);
            framesRun = frame + 1;
            if (!DumpAtFrame(*world, o, framesRun)) exitCode = 1;
            const bool isLast = lastFrame >= 0 && frame + 1 == lastFrame;
            const bool shotHere = std::find(o.screenshotAt.begin(), o.screenshotAt.end(),
                                            framesRun) != o.screenshotAt.end();
            if (shotHere) {
                const glm::ivec2 fs = renderer.FrameSize();
                if (!engine::SavePng(engine::DumpPathAtFrame(o.screenshot, framesRun), fs.x, fs.y,
                                     renderer.ReadPixels()))
                    exitCode = 1;
            }
            if (isLast && !o.screenshot.empty()) {
                const glm::ivec2 fs = renderer.FrameSize();
                if (!engine::SavePng(o.screenshot, fs.x, fs.y, renderer.ReadPixels())) exitCode = 1;
            }
            window.Swap();
            if (o.stats) stats.Add(std::chrono::duration<double>(Clock::now() - start).count(),
                                   renderer.LastFrameStats());
            if ((reached = ReachedUntilLevel(o, framesRun))) break;
            if (engine::Application::isQuitting()) break;
            // Without vertical sync the target frame rate paces the loop.
            const int fps = engine::Application::targetFrameRate();
            if (vsync == 0 && fps > 0) {
                const auto budget = std::chrono::duration<double>(1.0 / fps);
                const auto spent = Clock::now() - start;
                if (spent < budget) std::this_thread::sleep_for(budget - spent);
            }
        }
        exitCode = std::max(exitCode, UntilLevelOutcome(o, framesRun, reached));
        exitCode = std::max(exitCode, FinishRun(*world, o));
        StopSound();
        if (!input.Close()) exitCode = 1;
    }
    window.Close();
    return exitCode;
}

}  // namespace app
