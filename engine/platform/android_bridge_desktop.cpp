// Desktop backend of the Android bridge: vibrations as SDL game-controller rumble.
// Not supported: rumble has one strength per call, so a waveform plays as one rumble from its
// first to its last on segment at its strongest amplitude; a leading pause is dropped and a
// repeating waveform plays once.
#include "engine/core/log.h"
#include "engine/platform/android_bridge.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Longest rumble we ask for; Android patterns are a few hundred ms at most.
constexpr int64_t kMaxRumbleMs = 10000;

struct Rumble {
    int64_t ms = 0;
    int32_t amplitude = 0;  // 0..255
};

int64_t ClampMs(int64_t ms) { return std::clamp<int64_t>(ms, 0, kMaxRumbleMs); }

Rumble ToRumble(const VibrationOutput& v) {
    using Kind = VibrationOutput::Kind;
    const bool pulse = v.kind == Kind::LegacyPulse || v.kind == Kind::OneShotEffect;
    if (pulse) {
        if (v.timings.empty()) return {};
        return {ClampMs(v.timings[0]), v.amplitudes.empty() ? 255 : v.amplitudes[0]};
    }
    int64_t at = 0;
    int64_t first = -1;
    int64_t last = 0;
    int32_t strongest = 0;
    for (size_t i = 0; i < v.timings.size(); ++i) {
        const int64_t len = ClampMs(v.timings[i]);
        // Without amplitudes, segments alternate off and on, starting with off.
        const int32_t a = v.amplitudes.empty() ? (i % 2 == 1 ? 255 : 0)
                                               : (i < v.amplitudes.size() ? v.amplitudes[i] : 0);
        if (a > 0 && len > 0) {
            if (first < 0) first = at;
            last = at + len;
            strongest = std::max(strongest, a);
        }
        at = std::min(at + len, kMaxRumbleMs);
    }
    if (first < 0) return {};
    return {ClampMs(last - first), strongest};
}

class DesktopAndroidBridge : public SimulatedAndroidBridge {
public:
    explicit DesktopAndroidBridge(int apiLevel) : apiLevel_(std::clamp(apiLevel, 1, 999)) {}

    ~DesktopAndroidBridge() override {
        // After SDL_Quit the controller is gone already.
        if (!started_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
        if (controller_) SDL_GameControllerClose(controller_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    std::string OperatingSystem() override {
        return "Desktop / API-" + std::to_string(apiLevel_) + " (controller rumble)";
    }

protected:
    void OnVibrate(const VibrationOutput& output) override {
        const Rumble r = ToRumble(output);
        if (r.ms <= 0) return;
        const auto strength = static_cast<Uint16>(std::clamp(r.amplitude, 0, 255) * 257);
        Play(strength, static_cast<Uint32>(r.ms));
    }

    void OnCancel() override { Play(0, 0); }

private:
    void Play(Uint16 strength, Uint32 ms) {
        SDL_GameController* c = Controller();
        if (c) SDL_GameControllerRumble(c, strength, strength, ms);
    }

    // Started at the first vibration, so runs without a controller never touch SDL.
    bool Start() {
        if (started_) return true;
        if (unavailable_) return false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Info(std::string("haptics: no game-controller rumble: ") + SDL_GetError());
            unavailable_ = true;
            return false;
        }
        started_ = true;
        return true;
    }

    SDL_GameController* Controller() {
        if (!Start()) return nullptr;
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
        if (controller_) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        // Picks up controllers plugged in since the last look.
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        return controller_;
    }

    int apiLevel_;
    bool started_ = false;
    bool unavailable_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::shared_ptr<AndroidBridge> MakeDesktopAndroidBridge(int apiLevel) {
    return std::make_shared<DesktopAndroidBridge>(apiLevel);
}

}  // namespace engine
