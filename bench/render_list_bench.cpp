// Building the frame's render list for a level-sized field of 10,000 floating items seen
// by a player camera over a small part of it: the list (and so the triangles sent) must
// follow what is in view, not the level.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_RenderListOfAField(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::World world(engine::WorldConfig{});
    std::string objects = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 30, -20],
        "rotation": [55, 0, 0], "components": [{"type": "Camera", "fieldOfView": 50}]})";
    const char* kinds[] = {"bottle", "box", "cylinder", "barrel"};
    for (int i = 0; i < 10000; ++i) {
        const std::string x = std::to_string(-100 + 2 * (i % 100));
        const std::string z = std::to_string(-20 + 2 * (i / 100));
        objects += R"(, {"name": "Item", "position": [)" + x + ", 0.2, " + z +
                   R"(], "components": [{"type": "MeshRenderer", "mesh": ")" + kinds[i % 4] +
                   R"(", "size": [1.8, 1.6, 1.8]}]})";
    }
    world.OpenSceneText(R"({"objects": [)" + objects + "]}");
    engine::RenderList list;
    int64_t triangles = 0;
    for (auto _ : state) {
        engine::BuildRenderList(list);
        triangles = 0;
        for (const engine::DrawItem& item : list.items)
            triangles += static_cast<int64_t>(item.mesh->TriangleCount());
    }
    state.counters["items_listed"] = static_cast<double>(list.items.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_RenderListOfAField)->Unit(benchmark::kMicrosecond);

}  // namespace
