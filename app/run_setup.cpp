#include "app/run_setup.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scene_dump.h"
#include "engine/core/time.h"
#include "engine/kits/scene_systems.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_dir.h"
#include "engine/ui/font_shaper.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/framework/game_prefs.h"
#include "game/framework/sa.h"
#include "game/services/sounds.h"

namespace app {

std::unique_ptr<engine::World> MakeWorld(const Options& o) {
    engine::SetDataDirOverride(o.dataDir);
    const std::string dataDir = engine::DataDir();
    if (dataDir.empty()) return nullptr;
    engine::Application::SetPersistentDataPath(dataDir);
    if (!o.safeArea.empty()) {
        engine::Rect area;
        std::string error;
        if (!engine::Screen::ParseSafeArea(o.safeArea, area, error)) {
            engine::Log::Error("--safe-area: " + error);
            return nullptr;
        }
        engine::Screen::SetSafeArea(area);
    }
    engine::WorldConfig config;
    config.assetsDir = o.assetsDir.empty() ? CS_ASSETS_DIR : o.assetsDir;
    config.seed = o.seed;
    auto world = std::make_unique<engine::World>(config);
    engine::Screen::SetResolution(o.width, o.height);
    world->time().timeScale = static_cast<float>(o.timeScale);
    // Animators, particles and cameras step in the frame's own slots; the interface lays
    // out and takes pointer input in headless runs too.
    engine::PhysicsSystem::Of(*world);
    engine::AddSceneSystems(*world);
    engine::UISystem::Ensure();
    engine::SetTextShaper(std::make_unique<engine::FontShaper>(config.assetsDir + "/resources"));
    return world;
}

bool OpenFirstScene(engine::World& world, const Options& o) {
    return o.sceneFile.empty() ? world.OpenScene(0) : world.OpenSceneFile(o.sceneFile);
}

int FinishRun(engine::World& world, const Options& o) {
    // The dump shows the scenes as they stand when the quit begins.
    const bool dumped = o.dumpScene.empty() || engine::WriteSceneDump(world, o.dumpScene);
    world.Shutdown();
    return dumped ? 0 : 1;
}

void StartSound() {
    game::GamePrefs::Apply();
    game::Sounds::Synthesise();
    engine::Audio::Open(engine::MakeMixerBackend());
    game::Sounds::StartAmbience();
}

void StopSound() { engine::Audio::Close(); }

bool DumpAtFrame(const engine::World& world, const Options& o, int64_t frames) {
    if (std::find(o.dumpAt.begin(), o.dumpAt.end(), frames) == o.dumpAt.end()) return true;
    return engine::WriteSceneDump(world, engine::DumpPathAtFrame(o.dumpScene, frames));
}

bool ReachedUntilLevel(const Options& o, int64_t frames) {
    if (o.untilLevel < 0 || !game::SA::SaveData) return false;
    const int32_t level = game::SA::SaveData->level;
    // NOTE: one run per process, so the last level announced can live here.
    static int32_t announced = -1;
    if (announced >= 0 && level > announced) {
        std::printf("autopilot: saved level %d at frame %lld\n", level, static_cast<long long>(frames));
        std::fflush(stdout);
    }
    announced = level;
    if (level < o.untilLevel) return false;
    std::printf("autopilot: reached level %d after %lld frames\n", level,
                static_cast<long long>(frames));
    std::fflush(stdout);
    return true;
}

int MissedUntilLevel(const Options& o, int64_t frames) {
    if (o.untilLevel < 0) return 0;
    const int32_t level = game::SA::SaveData ? game::SA::SaveData->level : 0;
    std::printf("autopilot: level %d not reached after %lld frames (saved level %d)\n",
                o.untilLevel, static_cast<long long>(frames), level);
    std::fflush(stdout);
    return 1;
}

}  // namespace app
