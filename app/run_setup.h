#pragma once
// What the headless and the windowed runs share: data folder, safe area, the world, the first
// scene, and what happens at quit.

#include "app/options.h"
#include "engine/core/world.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioStart;
class DataDirLock;
}

namespace app {

/// Exit status of a run given bad input: an option, a file or content.
inline constexpr int kExitBadInput = 2;
/// Exit status of a run that ended without reaching its goal (--until-level, a file that
/// could not be written).
inline constexpr int kExitMissedGoal = 1;

/// Before anything is read or written: makes the data folder, refuses output options that
/// would overwrite its files and links of its save or preferences that the game does not
/// follow, and takes its lock for as long as `lock` lives. 0, or kExitBadInput with the
/// reason logged.
int ClaimDataDir(const Options& options, engine::DataDirLock& lock);
/// 128 + the signal that asked the run to end, or 0.
int SignalExitCode();
/// The content errors of a level template that could not be spawned in the level scene now
/// running; empty while the level plays (or before it spawns).
const std::vector<std::string>& LevelSpawnErrors();

/// Applies the data folder and safe-area options and makes the world; null (logged) on error.
std::unique_ptr<engine::World> MakeWorld(const Options& options);
/// Opens the first scene: --scene FILE, or build index 0; false (errors logged) when it
/// cannot be loaded, which the program reports with exit status 2.
bool OpenFirstScene(engine::World& world, const Options& options);
/// Writes the scene dump (when asked for) and runs the application-quit steps. Returns the
/// exit code part that depends on them (1 when the dump could not be written).
int FinishRun(engine::World& world, const Options& options);
/// Windowed runs only: applies the sound switches and starts synthesising the sounds and
/// opening the audio device on `start`'s worker, so the first frames do not wait for them.
void StartSound(engine::AudioStart& start);
/// Each frame: once `start` is done, hands the sounds and the device (or the line saying why
/// there is none) to the audio module and starts the ambience and music; true on that frame.
bool FinishSoundStart(engine::AudioStart& start);
/// Closes the audio device.
void StopSound();
/// Writes the --dump-at dump when `frames` frames have run and it is one of them; false
/// when that dump could not be written.
bool DumpAtFrame(const engine::World& world, const Options& options, int64_t frames);
/// True once --until-level is given and the level in play has reached it; prints
/// "autopilot: saved level N at frame F" each time the level rises.
bool ReachedUntilLevel(const Options& options, int64_t frames);
/// How a run with --until-level went, printed: "autopilot: reached level N after F frames"
/// and 0 when it was reached and the save file holds it; otherwise what failed and 1. Call it
/// before the world shuts down. 0 without --until-level.
int UntilLevelOutcome(const Options& options, int64_t frames, bool reached);

}  // namespace app
