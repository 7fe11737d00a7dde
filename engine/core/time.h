#pragma once
// Frame clocks of the running world. Game time is scaled by the time scale; real time is not.

#include <cstdint>
#include <string>

namespace engine {

struct TimeState {
    double time = 0;             ///< Game seconds since start (scaled).
    double unscaledTime = 0;     ///< Real seconds since start.
    double fixedTime = 0;        ///< Game seconds simulated by physics steps.
    float deltaTime = 0;         ///< This frame's game seconds; the fixed step during physics.
    float unscaledDeltaTime = 0; ///< This frame's real seconds.
    float timeScale = 1;         ///< 0 pauses game time; 1 is normal.
    float fixedDeltaTime = 0.02f;      ///< Seconds per physics step.
    float maximumDeltaTime = 1.0f / 3; ///< Game seconds a single frame may advance at most.
    int maxPhysicsStepsPerFrame = 8;
    int targetFrameRate = -1;    ///< -1: as fast as the platform allows.
    int vSyncCount = 1;          ///< 0: off; 1: wait for every vertical blank.
    int64_t frameCount = 0;      ///< Frames started since the world was made.
    bool inFixedStep = false;    ///< True while physics steps run.
};

/// The clocks of the current world, for game code.
namespace Time {
double time();
double unscaledTime();
double realtimeSinceStartup();
double fixedTime();
/// Game seconds of this frame; the fixed step during physics steps.
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
int64_t frameCount();
TimeState& State();
}  // namespace Time

/// Frame-rate settings read by the windowed runner.
namespace Application {
void SetTargetFrameRate(int fps);
int targetFrameRate();
void SetVSyncCount(int count);
int vSyncCount();
/// Asks the runner to quit after this frame (application-quit steps run).
void Quit();
bool isQuitting();
/// False where the program cannot end itself: in a browser the page stays when it stops.
bool canQuit();
/// Folder for the save file and analytics; set by the runner.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);
}  // namespace Application

}  // namespace engine
