// Cost of the interface in a frame where nothing about it changed: N panels, each an image
// with a best-fit label carrying an outline and a shadow, and a button. Run idle, and with
// a finger held still on the screen (the joystick case).
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/font_shaper.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string Panel(int i) {
    // Panels fill columns of 26, stepping down 70 units within a column and 600 across to the
    // next. Panel 27 gets y = 900 - 70 * 1 = 830 and x = -300 + 600 * 1 = 300, while panels 0 to
    // 25 stay at x = -300.
    const std::string y = std::to_string(900 - 70 * (i % 26));
    const std::string x = std::to_string(-300 + 600 * (i / 26));
    return R"({"name": "Panel)" + std::to_string(i) + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "sizeDelta": [500, 60], "anchoredPosition": [)" + x + ", " + y + R"(]},
        {"type": "Image", "color": "#333a45"}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "Capacity )" + std::to_string(i) + R"( / 40", "fontSize": 48,
         "resizeTextForBestFit": true, "resizeTextMinSize": 10, "resizeTextMaxSize": 48},
        {"type": "Outline", "effectColor": [0, 0, 0, 0.6], "effectDistance": [3, -3]},
        {"type": "Shadow", "effectColor": [0, 0, 0, 0.4], "effectDistance": [2, -4]}]}]})";
}

// The world is a member, so it is constructed before the constructor body sets up the UI system,
// the text shaper and the scene, in that order.
struct Interface {
    engine::World world{engine::WorldConfig{CS_ASSETS_DIR}};
    explicit Interface(int panels) {
        engine::Log::SetStderr(false);
        engine::UISystem::Ensure();
        // The path is joined by literal concatenation, so CS_ASSETS_DIR must be a string literal.
        // The shaper is in place before any label exists.
        engine::SetTextShaper(std::make_unique<engine::FontShaper>(CS_ASSETS_DIR "/resources"));
        std::string objects;
        // The comma goes before every panel but the first, which keeps the children array valid
        // JSON, also for zero panels.
        for (int i = 0; i < panels; ++i) objects += (i ? "," : "") + Panel(i);
        world.OpenSceneText(R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
            "children": [)" + objects + "]}]}");
        // The first frame after loading runs here, outside the timed loops, so its one-off work is
        // not counted as idle cost.
        world.Frame(1.0f / 60);
    }
};

void BM_IdleInterface(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    for (auto _ : state) ui.world.Frame(1.0f / 60);
    state.counters["panels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdleInterface)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_IdleInterfaceFingerDown(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    // One press with no release or move after it, so the pointer stays down for the whole run.
    ui.world.input().PointerDown(0, {225, 700});
    // This frame takes in the new press before timing starts.
    ui.world.Frame(1.0f / 60);
    for (auto _ : state) ui.world.Frame(1.0f / 60);
    state.counters["panels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdleInterfaceFingerDown)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

// A window asks for the draw list every frame: what an idle interface costs there.
void BM_IdleInterfaceDrawn(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    size_t vertices = 0;
    for (auto _ : state) {
        ui.world.Frame(1.0f / 60);
        // The list is fetched in each iteration because that request is part of the measured cost;
        // after the loop the count is that of the last frame.
        vertices = engine::UISystem::Get()->drawList().vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["panels"] = static_cast<double>(state.range(0));
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_IdleInterfaceDrawn)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
