// Cost of one frame with N scene objects where one in ten defines a frame update: the cost
// must follow the behaviours that define a step, not all objects.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Ticker : engine::Behaviour {
    int ticks = 0;
    void Update() { ++ticks; }
};
CS_TYPE(Ticker) {}

struct Idle : engine::Behaviour {};
CS_TYPE(Idle) {}

void BM_Frame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const auto n = static_cast<int>(state.range(0));
    engine::World world(engine::WorldConfig{});
    world.OpenSceneText(R"({"objects": []})");
    for (int i = 0; i < n; ++i) {
        engine::Object* o = engine::CreateObject("o");
        if (i % 10 == 0)
            o->AddComponent<Ticker>();
        else
            o->AddComponent<Idle>();
    }
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["objects"] = n;
    state.counters["ns_per_updating_behaviour"] = benchmark::Counter(
        static_cast<double>(n / 10), benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// The same with every object updating but nine in ten of them inactive: a frame costs what
/// is active.
void BM_FrameMostlyInactive(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const auto n = static_cast<int>(state.range(0));
    engine::World world(engine::WorldConfig{});
    world.OpenSceneText(R"({"objects": []})");
    for (int i = 0; i < n; ++i) {
        engine::Object* o = engine::CreateObject("o");
        o->AddComponent<Ticker>();
        if (i % 10 != 0) o->SetActive(false);
    }
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["objects"] = n;
}
BENCHMARK(BM_FrameMostlyInactive)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct Wanted : engine::Behaviour {};
CS_TYPE(Wanted) {}

/// Finding a component on an object with eight others before it, and one type it lacks.
void BM_GetComponent(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::World world(engine::WorldConfig{});
    world.OpenSceneText(R"({"objects": []})");
    engine::Object* o = engine::CreateObject("o");
    for (int i = 0; i < 8; ++i) o->AddComponent<Idle>();
    o->AddComponent<Wanted>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(o->GetComponent<Wanted>());
        benchmark::DoNotOptimize(o->GetComponent<Ticker>());
    }
}
BENCHMARK(BM_GetComponent);

/// Finding the ten behaviours of one type among N objects in ten groups, in walk order.
void BM_FindObjectsOfType(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const auto n = static_cast<int>(state.range(0));
    engine::World world(engine::WorldConfig{});
    world.OpenSceneText(R"({"objects": []})");
    std::vector<engine::Object*> groups;
    for (int g = 0; g < 10; ++g) groups.push_back(engine::CreateObject("group"));
    for (int i = 0; i < n; ++i) {
        engine::Object* o = engine::CreateObject("o");
        o->transform().SetParent(&groups[static_cast<size_t>(i % 10)]->transform());
        if (i % (n / 10) == 0)
            o->AddComponent<Wanted>();
        else
            o->AddComponent<Idle>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::FindObjectsOfType<Wanted>());
    state.counters["objects"] = n;
}
BENCHMARK(BM_FindObjectsOfType)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
