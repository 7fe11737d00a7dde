#include "app/runner.h"

#include "engine/core/log.h"
#include "engine/core/scene_dump.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/data_dir.h"

namespace app {

namespace {
std::string AssetsDir(const Options& o) { return o.assetsDir.empty() ? CS_ASSETS_DIR : o.assetsDir; }
}  // namespace

int RunHeadless(const Options& o) {
    engine::WorldConfig config;
    config.assetsDir = AssetsDir(o);
    config.seed = o.seed;
    engine::SetDataDirOverride(o.dataDir);
    const std::string dataDir = engine::DataDir();
    if (dataDir.empty()) return 1;
    engine::Application::SetPersistentDataPath(dataDir);
    engine::World world(config);
    const bool opened = o.sceneFile.empty() ? world.OpenScene(0) : world.OpenSceneFile(o.sceneFile);
    if (!opened) return 1;
    const auto dt = static_cast<float>(o.dt);
    for (int64_t frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        // Both clocks advance by the fixed frame time, so a run is the same every time.
        world.Frame(dt);
        if (engine::Application::isQuitting()) break;
    }
    // The dump shows the scenes as they stand when the quit begins.
    const bool dumped = o.dumpScene.empty() || engine::WriteSceneDump(world, o.dumpScene);
    world.Shutdown();
    return dumped ? 0 : 1;
}

}  // namespace app
