/*
 * Holds the steps of a run from claiming the data folder to working out the exit status. A
 * headless run calls ClaimDataDir, MakeWorld and OpenFirstScene in that order, then DumpAtFrame
 * and ReachedUntilLevel after each frame, and at the end UntilLevelOutcome before FinishRun, which
 * shuts the world down. Failures come back as exit codes, null or false, so the caller decides
 * when to stop.
 */
#include "app/run_setup.h"

#include "app/output_paths.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_start.h"
#include "engine/core/log.h"
#include "engine/core/scene_dump.h"
#include "engine/core/time.h"
#include "engine/kits/scene_systems.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/data_dir_lock.h"
#include "engine/platform/data_file.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/reachability.h"
#include "engine/ui/font_shaper.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/framework/dev_option.h"
#include "game/framework/game_prefs.h"
#include "game/framework/sa.h"
#include "game/framework/save_file.h"
#include "game/framework/settings_data.h"
#include "game/level/level_spawn_manager.h"
#include "game/services/sounds.h"

#include <algorithm>
#include <cstdio>

namespace app {

// The override has to be set before DataDir is asked for the folder. The checks come before the
// lock, so a refused run returns without having taken it.
int ClaimDataDir(const Options& o, engine::DataDirLock& lock) {
    engine::SetDataDirOverride(o.dataDir);
    const std::string dataDir = engine::DataDir();
    if (dataDir.empty()) return kExitBadInput;
    std::string error;
    if (!CheckOutputPaths(o, dataDir, error)) {
        engine::Log::Error(error);
        return kExitBadInput;
    }
    // An empty result from ResolveDataFile means that the path cannot be used, with the reason
    // left in error.
    for (const std::string& path : {game::SavePathIn(dataDir), dataDir + "/prefs.json"}) {
        if (engine::ResolveDataFile(path, error).empty()) {
            engine::Log::Error("data folder: " + error + "; remove the link or point it at a file");
            return kExitBadInput;
        }
    }
    if (!lock.Acquire(dataDir, error)) {
        engine::Log::Error(error);
        return kExitBadInput;
    }
    return 0;
}

// For example, SIGINT (2) gives 130 and SIGTERM (15) gives 143.
int SignalExitCode() {
    const int sig = engine::QuitSignal();
    return sig != 0 ? 128 + sig : 0;
}

const std::vector<std::string>& LevelSpawnErrors() {
    // The result is a reference, so the empty list must outlive the call; it serves while no
    // spawner exists.
    static const std::vector<std::string> none;
    const game::LevelSpawnManager* spawner = game::LevelSpawnManager::scr.get();
    return spawner ? spawner->SpawnErrors() : none;
}

// Sets the process-wide state first (data path, preferences, safe area, network, developer
// switch), then builds the world and adds its systems. A bad --safe-area returns null before any
// world is made.
std::unique_ptr<engine::World> MakeWorld(const Options& o) {
    engine::SetDataDirOverride(o.dataDir);
    const std::string dataDir = engine::DataDir();
    if (dataDir.empty()) return nullptr;
    engine::Application::SetPersistentDataPath(dataDir);
    engine::PlayerPrefs::Reload();
    if (!o.safeArea.empty()) {
        engine::Rect area;
        std::string error;
        if (!engine::Screen::ParseSafeArea(o.safeArea, area, error)) {
            engine::Log::Error("--safe-area: " + error);
            return nullptr;
        }
        engine::Screen::SetSafeArea(area);
    }
    engine::Network::SetOffline(o.offline);
    game::DevOption::Set(o.dev);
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
    // Runs even when the dump failed, so the quit steps are not skipped; the failure shows only in
    // the returned code.
    world.Shutdown();
    return dumped ? 0 : kExitMissedGoal;
}

void StartSound(engine::AudioStart& start) {
    game::GamePrefs::Apply();
    start.Begin(&game::Sounds::Bank, engine::MakeMixerBackend());
}

bool FinishSoundStart(engine::AudioStart& start) {
    if (!start.Finish()) return false;
    game::Sounds::StartAmbience();
    return true;
}

void StopSound() { engine::Audio::Close(); }

// Takes the number of frames already run, so the first frame is 1. True also when this frame has
// no dump, so false means only a failed write.
bool DumpAtFrame(const engine::World& world, const Options& o, int64_t frames) {
    if (std::find(o.dumpAt.begin(), o.dumpAt.end(), frames) == o.dumpAt.end()) return true;
    return engine::WriteSceneDump(world, engine::DumpPathAtFrame(o.dumpScene, frames));
}

bool ReachedUntilLevel(const Options& o, int64_t frames) {
    // Until the save record is loaded the level is not looked at, so it can neither end the run
    // nor become the starting point for the announcements.
    if (o.untilLevel < 0 || !game::SA::State().recordLoaded) return false;
    const int32_t level = game::SA::Data().level;
    // NOTE: one run per process, so the last level announced can live here.
    static int32_t announced = -1;
    // The first level seen is only remembered: a run that starts at level 3 prints nothing until
    // the level becomes 4.
    if (announced >= 0 && level > announced) {
        std::printf("autopilot: saved level %d at frame %lld\n", level, static_cast<long long>(frames));
        std::fflush(stdout);
    }
    announced = level;
    return level >= o.untilLevel;
}

// Besides the level in memory, the save file is read back from disk, so a run passes only when its
// progress was stored.
int UntilLevelOutcome(const Options& o, int64_t frames, bool reached) {
    if (o.untilLevel < 0) return 0;
    const long long f = static_cast<long long>(frames);
    const int32_t level = game::SA::Data().level;
    if (!reached) {
        std::printf("autopilot: level %d not reached after %lld frames (saved level %d)\n",
                    o.untilLevel, f, level);
        std::fflush(stdout);
        return kExitMissedGoal;
    }
    // A level won but not saved is lost to the player: the file must hold it.
    const game::SettingsData* settings = game::SA::State().settings;
    // With loadSaveData off, the file is not consulted and reaching the level is enough; without a
    // settings object, saving is assumed.
    const bool saves = !settings || settings->loadSettings.loadSaveData;
    if (saves) {
        const std::string& path = game::SA::Hide::savePath();
        const game::SaveReadResult read = game::ReadSaveFile(path);
        // A missing file counts as level 0 and an unreadable one as -1. With a target of 0, a
        // missing file therefore passes and an unreadable one fails; with a target of 3, both
        // fail.
        const int32_t saved = read.status == game::SaveReadStatus::Loaded    ? read.data.level
                              : read.status == game::SaveReadStatus::Missing ? 0
                                                                             : -1;
        if (saved < o.untilLevel) {
            const std::string why = read.status == game::SaveReadStatus::Loaded
                                        ? "it holds level " + std::to_string(saved)
                                        : read.error;
            std::printf("autopilot: reached level %d after %lld frames, but the save file %s "
                        "does not hold it (%s)\n",
                        level, f, path.c_str(), why.c_str());
            std::fflush(stdout);
            return kExitMissedGoal;
        }
    }
    std::printf("autopilot: reached level %d after %lld frames\n", level, f);
    std::fflush(stdout);
    return 0;
}

}  // namespace app
