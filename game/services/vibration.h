#pragma once
// Haptic feedback: a feedback type becomes one call to the Android vibrator, a single pulse
// for a selection and short waveforms for the rest. The game manager's gate lets at most one
// through per tenth of a second of game time. Reached through SA::PlayHaptic.

#include "engine/platform/android_bridge.h"
#include "game/framework/sa.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Vibration {
public:
    /// Plays the feedback of `type` if the game manager's gate is open, and closes the gate.
    /// Sets the class up at its first call.
    static void Haptic(SA::HapticTypes type);

    // Set when the class is set up; live for the whole run.
    static bool canVibrate;          ///< Every vibration call does nothing while false.
    static int64_t LightDuration;    ///< ms, 20.
    static int64_t MediumDuration;   ///< ms, 40.
    static int64_t HeavyDuration;    ///< ms, 80.
    static int32_t LightAmplitude;   ///< 1..255 scale, 40.
    static int32_t MediumAmplitude;  ///< 120.
    static int32_t HeavyAmplitude;   ///< 255.
    static int32_t sdkVersion;       ///< Cached Android API level; -1 until read.

    // Android handles, obtained at set-up and never released.
    static engine::JavaClass AndroidPlayerClass;
    static engine::JavaObject CurrentActivity;
    static engine::JavaObject AndroidVibrator;
    static engine::JavaMethod AndroidVibrateMethodRawClass;  ///< "vibrate" "(J)V".
    static std::vector<engine::JavaValue> AndroidVibrateMethodRawClassParameters;
    static engine::JavaClass VibrationEffectClass;  ///< Looked up on first need.
    static engine::JavaObject VibrationEffect;      ///< The newest effect made.

    /// Back to before set-up, as at a fresh start (tests swap bridges between runs).
    static void ResetStatics();

private:
    static void Initialize();
    static void AndroidVibrate(int64_t milliseconds, int32_t amplitude);
    static void AndroidVibrate(int64_t milliseconds);
    static void AndroidVibrate(const std::vector<int64_t>& pattern,
                               const std::vector<int32_t>& amplitudes, int32_t repeat);
    static void AndroidVibrate(const std::vector<int64_t>& pattern, int32_t repeat);
    static void AndroidCancelVibrations();
    static void ClearAllVibration();
    static int32_t AndroidSDKVersion();
    static void VibrationEffectClassInitialization();

    static bool Android() { return true; }
    static bool iOS() { return false; }
    static bool HapticsSupported() { return false; }
    static std::string iOSSDKVersion() { return {}; }
    static void iOSInitializeHaptics() {}
    static void iOSReleaseHaptics() {}
    static void iOSTriggerHaptics(SA::HapticTypes) {}
    static void InstantiateFeedbackGenerators() {}
    static void ReleaseFeedbackGenerators() {}
    static void SelectionHaptic() {}
    static void SuccessHaptic() {}
    static void WarningHaptic() {}
    static void FailureHaptic() {}
    static void LightImpactHaptic() {}
    static void MediumImpactHaptic() {}
    static void HeavyImpactHaptic() {}

    static bool initialized_;
    // Waveforms: timings alternate off and on from an off of 0 ms; amplitudes 0 when off.
    static std::vector<int64_t> _lightimpactPattern;
    static std::vector<int32_t> _lightimpactPatternAmplitude;
    static std::vector<int64_t> _mediumimpactPattern;
    static std::vector<int32_t> _mediumimpactPatternAmplitude;
    static std::vector<int64_t> _HeavyimpactPattern;
    static std::vector<int32_t> _HeavyimpactPatternAmplitude;
    static std::vector<int64_t> _successPattern;
    static std::vector<int32_t> _successPatternAmplitude;
    static std::vector<int64_t> _warningPattern;
    static std::vector<int32_t> _warningPatternAmplitude;
    static std::vector<int64_t> _failurePattern;
    static std::vector<int32_t> _failurePatternAmplitude;
};

}  // namespace game
