// Cost of one physics step (push, simulation, write-back and callbacks) as a scene grows:
// one body sweeping through N static trigger volumes, and N free bodies drifting. The cost
// must grow with N, not with N squared. Also the sweep with cargo riding on the body.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_scenes.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

struct Scene {
    engine::World world{engine::WorldConfig{}};
    Scene() {
        engine::Log::SetStderr(false);
        world.OpenSceneText(R"({"objects": []})");
    }
};

void BM_SweepThroughTriggers(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Scene s;
    engine::SweepScene scene = engine::BuildSweepScene(n);
    s.world.Frame(kStep);  // builds the fixtures
    for (auto _ : state) s.world.Frame(kStep);
    int enters = 0, stays = 0;
    for (const engine::ContactCounter* c : scene.triggers) {
        enters += c->enters;
        stays += c->stays;
    }
    const auto steps = static_cast<double>(state.iterations() + 1);
    state.counters["triggers"] = n;
    state.counters["enters_per_step"] = enters / steps;
    state.counters["stays_per_step"] = stays / steps;
    state.SetComplexityN(n);
}
BENCHMARK(BM_SweepThroughTriggers)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// Bodies piled on one spot: every pair touches, up to PhysicsWorld::kMaxContacts of them.
void BM_PiledBodies(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Scene s;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") + R"({"name": "B", "position": [0, 0, 0], "components": [)"
                R"({"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 1, 1]}]})";
    s.world.OpenSceneText(text + "]}");
    s.world.Frame(kStep);
    for (auto _ : state) s.world.Frame(kStep);
    state.counters["bodies"] = engine::PhysicsSystem::Of(s.world).bodyCount();
}
BENCHMARK(BM_PiledBodies)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DriftingBodies(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Scene s;
    engine::BuildDriftScene(n, 7);
    s.world.Frame(kStep);
    for (auto _ : state) s.world.Frame(kStep);
    state.counters["bodies"] = engine::PhysicsSystem::Of(s.world).bodyCount();
    state.SetComplexityN(n);
}
BENCHMARK(BM_DriftingBodies)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The sweep again, with the body carrying `count` small trigger boxes on its deck (cargo):
// what riding triggers cost while the body moves.
void BM_SweepWithCargo(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Scene s;
    engine::SweepScene scene = engine::BuildSweepScene(1000);
    engine::Object& boat = scene.body->gameObject();
    for (int i = 0; i < n; ++i) {
        engine::Object* item = engine::CreateObject("Cargo");
        item->transform().SetParent(&boat.transform(), false);
        item->transform().SetLocalPosition(
            engine::Vec3(0.3f * static_cast<float>(i % 5 - 2), 0, 0.3f * static_cast<float>(i / 5)));
        auto* box = item->AddComponent<engine::BoxCollider>();
        box->size = engine::Vec3(0.25f);
        box->isTrigger = true;
    }
    s.world.Frame(kStep);
    for (auto _ : state) s.world.Frame(kStep);
    int enters = 0;
    for (const engine::ContactCounter* c : scene.triggers) enters += c->enters;
    state.counters["cargo"] = n;
    state.counters["enters_per_step"] = enters / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_SweepWithCargo)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
