#pragma once
// Haptic feedback: a feedback type becomes one call to the Android vibrator, a single pulse
// for a selection and short waveforms for the rest. A gate the game manager reopens lets at
// most one through per tenth of a second of game time. Reached through SA::PlayHaptic.

#include "engine/core/world_static.h"
#include "engine/platform/android_bridge.h"
#include "game/services/haptic_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Vibration {
public:
    /// Plays the feedback of `type` if the gate is open, and closes the gate. Sets the class
    /// up at its first call. The hub calls it only while the player's switch is on.
    static void Haptic(HapticTypes type);

    /// True when the next haptic pulse may play; each pulse clears it and the game manager
    /// reopens it a tenth of a second later. False at process start; keeps its value across
    /// scene loads.
    static engine::WorldStatic<bool> canPlayHaptic;

    // Set when the class is set up; live as long as the world.
    /// Every vibration call does nothing while false.
    static engine::WorldStatic<bool> canVibrate;
    static engine::WorldStatic<int64_t> LightDuration;    ///< ms, 20.
    static engine::WorldStatic<int64_t> MediumDuration;   ///< ms, 40.
    static engine::WorldStatic<int64_t> HeavyDuration;    ///< ms, 80.
    static engine::WorldStatic<int32_t> LightAmplitude;   ///< 1..255 scale, 40.
    static engine::WorldStatic<int32_t> MediumAmplitude;  ///< 120.
    static engine::WorldStatic<int32_t> HeavyAmplitude;   ///< 255.
    /// Cached Android API level; -1 until read.
    static engine::WorldStatic<int32_t> sdkVersion;

    // Android handles, obtained at set-up and dropped with the world.
    static engine::WorldStatic<engine::JavaClass> AndroidPlayerClass;
    static engine::WorldStatic<engine::JavaObject> CurrentActivity;
    static engine::WorldStatic<engine::JavaObject> AndroidVibrator;
    /// "vibrate" "(J)V".
    static engine::WorldStatic<engine::JavaMethod> AndroidVibrateMethodRawClass;
    static engine::WorldStatic<std::vector<engine::JavaValue>>
        AndroidVibrateMethodRawClassParameters;
    /// Looked up on first need.
    static engine::WorldStatic<engine::JavaClass> VibrationEffectClass;
    /// The newest effect made.
    static engine::WorldStatic<engine::JavaObject> VibrationEffect;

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
    static void iOSTriggerHaptics(HapticTypes) {}
    static void InstantiateFeedbackGenerators() {}
    static void ReleaseFeedbackGenerators() {}
    static void SelectionHaptic() {}
    static void SuccessHaptic() {}
    static void WarningHaptic() {}
    static void FailureHaptic() {}
    static void LightImpactHaptic() {}
    static void MediumImpactHaptic() {}
    static void HeavyImpactHaptic() {}

    static engine::WorldStatic<bool> initialized_;
    // Waveforms: timings alternate off and on from an off of 0 ms; amplitudes 0 when off.
    static engine::WorldStatic<std::vector<int64_t>> _lightimpactPattern;
    static engine::WorldStatic<std::vector<int32_t>> _lightimpactPatternAmplitude;
    static engine::WorldStatic<std::vector<int64_t>> _mediumimpactPattern;
    static engine::WorldStatic<std::vector<int32_t>> _mediumimpactPatternAmplitude;
    static engine::WorldStatic<std::vector<int64_t>> _HeavyimpactPattern;
    static engine::WorldStatic<std::vector<int32_t>> _HeavyimpactPatternAmplitude;
    static engine::WorldStatic<std::vector<int64_t>> _successPattern;
    static engine::WorldStatic<std::vector<int32_t>> _successPatternAmplitude;
    static engine::WorldStatic<std::vector<int64_t>> _warningPattern;
    static engine::WorldStatic<std::vector<int32_t>> _warningPatternAmplitude;
    static engine::WorldStatic<std::vector<int64_t>> _failurePattern;
    static engine::WorldStatic<std::vector<int32_t>> _failurePatternAmplitude;
};

}  // namespace game
