// Starting each shipped level: instantiating its template, which builds the canal, its banks
// and colliders and gets the navigation mesh (baked, or built when there is none). One
// benchmark per level template found, so levels added later are measured too.
//
//   build/rel/bench/level_start_bench [--assets DIR]
//
// A content folder without navmesh/ (a copy with it removed) shows the cost of building.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void LevelStart(benchmark::State& state, const std::string& assets, const std::string& level) {
    engine::Log::SetStderr(false);
    engine::World world(engine::WorldConfig{assets, 1});
    world.OpenSceneText(R"({"objects": []})");
    const engine::Template* t = world.resources().LoadTemplate(level);
    if (!t) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    for (auto _ : state) {
        engine::Object* root = engine::Instantiate(*t);
        state.PauseTiming();
        engine::Destroy(root);
        world.Frame(1.0f / 60);
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = CS_ASSETS_DIR;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    std::vector<std::pair<int, std::string>> levels;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(assets) / "resources" / "Levels", ec)) {
        const std::string stem = e.path().stem().string();
        if (stem.rfind("Level ", 0) == 0 && e.path().extension() == ".json")
            levels.emplace_back(std::atoi(stem.c_str() + 6), "Levels/" + stem);
    }
    std::sort(levels.begin(), levels.end());
    for (const auto& [n, name] : levels)
        benchmark::RegisterBenchmark(("BM_LevelStart/" + std::to_string(n)).c_str(), LevelStart,
                                     assets, name)
            ->Unit(benchmark::kMillisecond);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
