// Building the frame's render list for a level-sized field of floating items (10,000, 50,000
// and 100,000) seen by a player camera over the same small part of it: the list (and so the
// triangles sent) must follow what is in view, and its cost should too.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_RenderListOfAField(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::World world(engine::WorldConfig{});
    world.OpenSceneText(R"({"objects": [{"name": "Cam", "tag": "MainCamera",
        "position": [0, 30, -20], "rotation": [55, 0, 0],
        "components": [{"type": "Camera", "fieldOfView": 50}]}]})");
    const engine::MeshKind kinds[] = {engine::MeshKind::Bottle, engine::MeshKind::Box,
                                      engine::MeshKind::Cylinder, engine::MeshKind::Barrel};
    // 100 items a row, 2 m apart, rows running away from the camera.
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Object* o = engine::CreateObject("Item");
        o->transform().SetPosition({-100.0f + 2.0f * static_cast<float>(i % 100), 0.2f,
                                    -20.0f + 2.0f * static_cast<float>(i / 100)});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = kinds[i % 4];
        r->size = {1.8f, 1.6f, 1.8f};
    }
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
BENCHMARK(BM_RenderListOfAField)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
