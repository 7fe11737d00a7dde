// The windowed game: the window, the GL renderer, mouse as touch, frame pacing, screenshots. On
// the web the browser's animation frame drives the same per-frame step.

#include "app/autopilot.h"
#include "app/dev_reload.h"
#include "app/frame_input.h"
#include "app/run_setup.h"
#include "app/runner.h"
#include "engine/audio/audio_start.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_dump.h"
#include "engine/core/time.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/data_dir_lock.h"
#include "engine/platform/launch_clock.h"
#include "engine/platform/page_events.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_system.h"
#include "engine/ui/screen.h"
#include "game/boat/tool_reach.h"
#include "game/services/sound_player.h"
#include "game/ui/feedback.h"
#include "game/ui/pause_script.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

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

/// When each start-up step ended, in seconds after launch; --stats prints them.
struct StartupTimes {
    double window = 0, renderer = 0, world = 0, scene = 0, sound = 0;
    double firstFrame = -1, firstLevelFrame = -1;
    void Print() const {
        std::printf("start-up: window %.3f s, GL %.3f s, world %.3f s, first scene %.3f s, "
                    "sound begun %.3f s, first frame %.3f s after launch\n",
                    window, renderer, world, scene, sound, firstFrame);
        std::fflush(stdout);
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

// One windowed run, advanced a frame at a time: by the loop below on desktop, by the
// browser's animation frame on the web.
class WindowedRun {
public:
    explicit WindowedRun(const Options& options) : o_(options) {}

    /// Opens the window and the first scene; 0, or the exit code when the run cannot start.
    int Start() {
        if (!CanShowWindow()) return 1;
        if (const int code = ClaimDataDir(o_, lock_)) return code;
        if (!input_.Open(o_)) return kExitBadInput;
        engine::WindowDesc desc;
        desc.width = o_.width;
        desc.height = o_.height;
        if (!window_.Open(desc)) {
            std::fputs("canalsweep: the game window could not be opened (see the log above); "
                       "--headless runs without one.\n",
                       stderr);
            return 1;
        }
        startup_.window = engine::SecondsSinceLaunch();
        renderer_ = std::make_unique<engine::Renderer>();
        renderer_->SetShadowMode(o_.shadows);
        if (!renderer_->Init()) return 1;
        startup_.renderer = engine::SecondsSinceLaunch();
        world_ = MakeWorld(o_);
        if (!world_) return kExitBadInput;
        startup_.world = engine::SecondsSinceLaunch();
        world_->AddSystem<engine::RenderSystem>(*renderer_);
        // Splashes, coins and confetti only where someone sees them, sounds where someone
        // hears them (the audio starts below).
        game::Feedback::SetEnabled(true);
        game::ToolReach::SetDrawn(true);
        game::SoundPlayer::SetEnabled(true);
        if (!OpenFirstScene(*world_, o_)) return kExitBadInput;
        startup_.scene = engine::SecondsSinceLaunch();
        StartSound(sound_);
        startup_.sound = engine::SecondsSinceLaunch();
        if (o_.autoplay) pilot_ = std::make_unique<Autopilot>(*world_);
        if (o_.dev) dev_ = std::make_unique<DevReload>();
        const bool replayEnds =
            input_.replaying() && (o_.frames < 0 || o_.frames > input_.replayFrames());
        lastFrame_ = replayEnds ? input_.replayFrames() : o_.frames;
        last_ = Clock::now();
        started_ = true;
        engine::SetPageHooks({.hidden = [this] { PageHidden(); },
                      .shown = [this] { PageShown(); },
                      .contextLost = [this] { contextLost_ = true; },
                      .contextRestored = [this] { ContextRestored(); }});
        return 0;
    }

    /// Runs one frame; false once the run is over (frame count, quit, level reached).
    bool Frame() {
        if (lastFrame_ >= 0 && frame_ >= lastFrame_) return false;
        const auto start = Clock::now();
        if (!FeedInput(window_, *world_, input_.replaying(), FocusPauses(o_))) return false;
        const glm::ivec2 size = window_.DrawableSize();
        engine::Screen::SetResolution(size.x, size.y);
        if (engine::Application::vSyncCount() != vsync_) {
            vsync_ = engine::Application::vSyncCount();
            window_.SetVsync(vsync_);
        }
        const float dt = std::chrono::duration<float>(start - last_).count();
        last_ = start;
#if defined(__EMSCRIPTEN__)
        // A phone's browser may not keep up with its screen; the world gives way, not the
        // interface. (Desktop frames keep their full scale, and their screenshots too.)
        if (const float scale = renderScale_.Update(dt); scale != renderer_->WorldScale()) {
            renderer_->SetWorldScale(scale);
            engine::Log::Info("render: the world is drawn at " +
                              std::to_string(static_cast<int>(std::lround(scale * 100))) +
                              "% of the frame's resolution");
        }
#endif
        float frameDt = frame_ == 0 ? 1.0f / 60 : dt;
        if (pilot_) pilot_->BeforeFrame(frameDt);
        frameDt = input_.Feed(*world_, frame_, frameDt);
        input_.Record(*world_, frame_, frameDt);
        if (dev_) dev_->BeforeFrame(*world_);
        if (FinishSoundStart(sound_) && o_.stats) {
            std::printf("start-up: sound ready %.3f s after launch\n", engine::SecondsSinceLaunch());
            std::fflush(stdout);
        }
        world_->Frame(frameDt);
        ++frame_;
        // A window run goes on, so the player sees why the canal is empty.
        if (!shownSpawnErrors_ && !LevelSpawnErrors().empty()) {
            shownSpawnErrors_ = true;
            spawnMessage_.ShowProblems(*world_, LevelSpawnErrors(),
                                       "This level cannot be played; its content has errors:");
        }
        if (!shownLoadErrors_ && !engine::SceneManager::FailedLoadErrors().empty()) {
            shownLoadErrors_ = true;
            spawnMessage_.ShowProblems(*world_, engine::SceneManager::FailedLoadErrors(),
                                       "A scene could not be loaded; its content has errors:");
        }
        if (!DumpAtFrame(*world_, o_, frame_)) exitCode_ = 1;
        const bool isLast = lastFrame_ >= 0 && frame_ == lastFrame_;
        const bool shotHere = std::find(o_.screenshotAt.begin(), o_.screenshotAt.end(), frame_) !=
                              o_.screenshotAt.end();
        if (contextLost_) {
            // Nothing to read or show until the browser gives the context back.
        } else if (shotHere) {
            const glm::ivec2 fs = renderer_->FrameSize();
            if (!engine::SavePng(engine::DumpPathAtFrame(o_.screenshot, frame_), fs.x, fs.y,
                                 renderer_->ReadPixels()))
                exitCode_ = 1;
        }
        if (isLast && !o_.screenshot.empty() && !contextLost_) {
            const glm::ivec2 fs = renderer_->FrameSize();
            if (!engine::SavePng(o_.screenshot, fs.x, fs.y, renderer_->ReadPixels())) exitCode_ = 1;
        }
        window_.Swap();
        if (o_.stats) NoteStartup();
        engine::PersistDataDir();
        if (o_.stats) stats_.Add(std::chrono::duration<double>(Clock::now() - start).count(),
                                 renderer_->LastFrameStats());
        if ((reached_ = ReachedUntilLevel(o_, frame_))) return false;
        return !engine::Application::isQuitting() && engine::QuitSignal() == 0;
    }

    /// Without vertical sync the target frame rate paces the desktop loop.
    void Pace(Clock::time_point frameStart) const {
        const int fps = engine::Application::targetFrameRate();
        if (vsync_ != 0 || fps <= 0) return;
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }

    /// Ends the run: the quit steps when it started, then the world and the renderer; the
    /// window goes with the run, so a browser canvas keeps showing the last frame. Returns
    /// the exit code (`startCode` for a run that did not start).
    int Finish(int startCode) {
        engine::SetPageHooks({});
        if (started_) {
            exitCode_ = std::max(exitCode_, UntilLevelOutcome(o_, frame_, reached_));
            exitCode_ = std::max(exitCode_, FinishRun(*world_, o_));
            // The worker is joined anyway; handing over first logs what the device did.
            sound_.Finish(true);
            StopSound();
            if (!input_.Close()) exitCode_ = kExitMissedGoal;
            engine::PersistDataDir();
            if (const int signalled = SignalExitCode()) exitCode_ = signalled;
        }
        dev_.reset();
        pilot_.reset();
        world_.reset();
        renderer_.reset();
        return started_ ? exitCode_ : startCode;
    }

private:
    /// The page went out of sight (or is being left): pause, silence and write the save
    /// now, as no frame runs until it is back. Hidden and left both arrive; one pause serves.
    void PageHidden() {
        if (pageHidden_) return;
        pageHidden_ = true;
        game::PauseScript* pause = game::PauseScript::instance.get();
        resumeOnShow_ = pause && !pause->isPaused;
        if (pause)
            pause->OnFocusLost();
        else
            game::SaveNow();
    }

    /// Back in sight: play goes on where it was, without the hidden time as one long frame.
    void PageShown() {
        if (!pageHidden_) return;
        pageHidden_ = false;
        last_ = Clock::now();
        game::PauseScript* pause = game::PauseScript::instance.get();
        if (pause && resumeOnShow_) pause->Resume();
    }

    void ContextRestored() {
        contextLost_ = false;
        if (!renderer_->Recreate(true))
            engine::Log::Error("canalsweep: the picture could not be rebuilt after the graphics "
                               "context came back");
    }

    // The first frame, and the first that shows the level scene (build index 1).
    void NoteStartup() {
        if (startup_.firstFrame < 0) {
            startup_.firstFrame = engine::SecondsSinceLaunch();
            startup_.Print();
        }
        const engine::Scene* scene = world_->activeScene();
        if (startup_.firstLevelFrame < 0 && scene && scene->buildIndex() == 1) {
            startup_.firstLevelFrame = engine::SecondsSinceLaunch();
            std::printf("start-up: first frame of the level scene %.3f s after launch\n",
                        startup_.firstLevelFrame);
            std::fflush(stdout);
        }
    }

    Options o_;
    engine::DataDirLock lock_;
    DevReload spawnMessage_;  // only its message box, for content that cannot be played
    bool shownSpawnErrors_ = false;
    bool shownLoadErrors_ = false;
    FrameInput input_;
    engine::Window window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<DevReload> dev_;
    Stats stats_;
    engine::RenderScaleGovernor renderScale_;
    StartupTimes startup_;
    engine::AudioStart sound_;
    int vsync_ = -2;
    int64_t frame_ = 0;
    int64_t lastFrame_ = -1;
    bool started_ = false;
    bool reached_ = false;
    bool pageHidden_ = false;
    bool resumeOnShow_ = false;
    bool contextLost_ = false;
    int exitCode_ = 0;
    Clock::time_point last_;
};

#if defined(__EMSCRIPTEN__)
// The browser calls this once per animation frame; the run ends the program when it is over.
void BrowserFrame(void* arg) {
    auto* run = static_cast<WindowedRun*>(arg);
    if (run->Frame()) return;
    emscripten_cancel_main_loop();
    // NOTE: the run (and so the canvas's context) is kept to the end of the page.
    emscripten_force_exit(run->Finish(0));
}
#endif
}  // namespace

int RunWindowed(const Options& options) {
#if defined(__EMSCRIPTEN__)
    // The run outlives main: the browser keeps calling after main has unwound.
    auto* run = new WindowedRun(options);
    if (const int code = run->Start(); code != 0) {
        const int finished = run->Finish(code);
        delete run;
        return finished;
    }
    emscripten_set_main_loop_arg(&BrowserFrame, run, 0, 1);
    return 0;  // not reached: the browser's loop unwinds main
#else
    WindowedRun run(options);
    if (const int code = run.Start(); code != 0) return run.Finish(code);
    for (;;) {
        const auto start = Clock::now();
        if (!run.Frame()) break;
        run.Pace(start);
    }
    return run.Finish(0);
#endif
}

}  // namespace app
