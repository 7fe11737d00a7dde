// Instanced drawing of many objects of ten kinds into a 720x1280 off-screen frame.
// Needs a display (xvfb-run -a -s "-screen 0 1280x1024x24"); skipped without one.

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_scenes.h"

#include <benchmark/benchmark.h>

// SDL's video start-up leaves one allocation inside libdbus; it is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// One hidden window and renderer for every benchmark in the run, never closed (closing a
// Mesa context leaves driver allocations the leak checker cannot attribute).
struct Context {
    engine::Window window;
    engine::Renderer renderer;
    bool ok = false;
};

Context* Shared() {
    static Context* context = [] {
        auto* c = new Context();
        if (!engine::HasDisplay()) return c;
        engine::WindowDesc desc;
        desc.title = "render bench";
        desc.width = 90;
        desc.height = 160;
        desc.hidden = true;
        c->ok = c->window.Open(desc) && c->renderer.Init();
        if (c->ok) c->window.SetVsync(0);
        return c;
    }();
    return context;
}

// Args: instance count, kinds, 1 to wait for the GPU each frame.
void BM_InstancedField(benchmark::State& state) {
    Context* c = Shared();
    if (!c->ok) {
        state.SkipWithError("no display or GL 3.3; run under xvfb-run");
        return;
    }
    engine::Renderer& r = c->renderer;
    engine::InstancedField field = engine::BuildInstancedField(
        r, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
        static_cast<float>(kWidth) / kHeight);
    const bool wait = state.range(2) != 0;
    for (auto _ : state) {
        r.BeginFrame(kWidth, kHeight, {0.55f, 0.75f, 0.9f, 1});
        engine::SubmitInstancedField(r, field);
        r.DrawWorld();
        r.EndFrame(false);
        if (wait) r.Finish();
    }
    engine::RenderStats stats = r.LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instances"] = stats.instances;
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    engine::UnloadInstancedField(r, field);
}

// Our side of a frame only: submitting and sorting into batches, no drawing.
void BM_SubmitOnly(benchmark::State& state) {
    Context* c = Shared();
    if (!c->ok) {
        state.SkipWithError("no display or GL 3.3; run under xvfb-run");
        return;
    }
    engine::Renderer& r = c->renderer;
    engine::InstancedField field = engine::BuildInstancedField(
        r, static_cast<int>(state.range(0)), 10, static_cast<float>(kWidth) / kHeight);
    for (auto _ : state) {
        r.BeginFrame(kWidth, kHeight, {0, 0, 0, 1});
        engine::SubmitInstancedField(r, field);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    r.BeginFrame(kWidth, kHeight, {0, 0, 0, 1});
    engine::UnloadInstancedField(r, field);
}

BENCHMARK(BM_SubmitOnly)->ArgName("objects")->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_InstancedField)
    ->ArgNames({"objects", "kinds", "gpu_wait"})
    ->Args({5000, 10, 1})
    ->Args({50000, 10, 1})
    ->Args({5000, 10, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
