// Cost of one painting step of the vacuum's brush: the largest brush (oil range 10, brush
// scale 8.4 x 1.2 x 1) sweeping over the largest slick. The mask size is the argument: the
// cost must follow the brush's area, not the mask.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/kits/nearby_painter.h"
#include "engine/kits/paintable_surface.h"
#include "engine/kits/sphere_brush.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The largest slick the levels author (Trash/Oil Slick: 14 m across, stretched 1.4 along x,
// mask 96 x 96) and the vacuum brush's radius in the level scene.
constexpr float kSlickSize = 14;
constexpr float kSlickStretch = 1.4f;
constexpr float kBrushRadius = 1.2f;
constexpr float kLargestBrushX = 3.0f * 2.8f;  // vacuum scale x at range 10, times 2.8

void BM_PaintStep(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const std::string mask = std::to_string(state.range(0));
    const std::string size = std::to_string(kSlickSize);
    engine::World world(engine::WorldConfig{});
    world.OpenSceneText(R"({"objects": [
        {"name": "Slick", "scale": [)" + std::to_string(kSlickStretch) + R"(, 1, 1], "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "size": [)" + size + ", 0.1, " + size +
                        R"(]},
            {"type": "PaintableSurface", "maskWidth": )" + mask + R"(, "maskHeight": )" + mask +
                        R"(}]},
        {"name": "Vacuum", "components": [{"type": "SphereBrush", "radius": )" +
                        std::to_string(kBrushRadius) + R"(, "scale": [)" +
                        std::to_string(kLargestBrushX) + R"(, 1.2, 1]},
            {"type": "NearbyPainter"}]}]})");
    world.Frame(1.0f / 60);
    engine::Object* vacuum = engine::FindObject("Vacuum");
    auto* painter = vacuum->GetComponent<engine::NearbyPainter>();
    auto* surface = engine::FindObject("Slick")->GetComponent<engine::PaintableSurface>();
    // Sweeps across the middle of the slick, clearing it after each pass, so every step
    // paints fresh texels as in play.
    float z = -kSlickSize / 2;
    int64_t texels = 0;
    for (auto _ : state) {
        vacuum->transform().SetPosition({0, 0.4f, z});
        painter->FixedUpdate();
        texels += painter->lastPainted();
        z += 0.2f;
        if (z > kSlickSize / 2) {
            state.PauseTiming();
            surface->ClearPaint();
            z = -kSlickSize / 2;
            state.ResumeTiming();
        }
    }
    state.counters["mask"] = static_cast<double>(state.range(0));
    state.counters["texels_per_step"] =
        benchmark::Counter(static_cast<double>(texels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintStep)->Arg(96)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
