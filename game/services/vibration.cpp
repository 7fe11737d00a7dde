/*
 * Turns a feedback type into one pulse or waveform on the Android vibrator, called through the
 * Java bridge. The first request sets up the timings, amplitudes and Java handles, which the later
 * calls share as per-world state. Each request then has to find the gate open, closes it and picks
 * an AndroidVibrate overload. The overloads choose by API level: from 26 on they build a
 * VibrationEffect and pass it to the vibrator, below that they use the older vibrate calls.
 */
#include "game/services/vibration.h"

#include "engine/core/log.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace game {
namespace {

using engine::AndroidBridge;
using engine::JavaArg;

constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
// The first API level with amplitude control (VibrationEffect).
constexpr int32_t kEffectApiLevel = 26;

AndroidBridge& Bridge() { return AndroidBridge::Get(); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The three characters after the first "-" of the description, as a number. A window that
// is not a whole number ("9 (") gives its leading digits; none at all gives no level.
bool ParseApiLevel(const std::string& description, int32_t& out) {
    // The first dash in the whole text counts. For "API-33 (" the window is "33 ", which trims to
    // "33" and gives 33.
    const size_t dash = description.find('-');
    if (dash == std::string::npos) return false;
    // Cut from a view, not with std::string::substr, whose temporary would leave the window
    // dangling. Trimming matters because from_chars does not skip leading spaces. A dash at the
    // very end gives an empty window, which fails below.
    const std::string_view window = Trim(std::string_view(description).substr(dash + 1, 3));
    const char* end = window.data() + window.size();
    const auto [ptr, ec] = std::from_chars(window.data(), end, out);
    return ec == std::errc() && ptr != window.data();
}

}  // namespace

engine::WorldStatic<bool> Vibration::canVibrate{true};
engine::WorldStatic<bool> Vibration::canPlayHaptic;
engine::WorldStatic<int64_t> Vibration::LightDuration{20};
engine::WorldStatic<int64_t> Vibration::MediumDuration{40};
engine::WorldStatic<int64_t> Vibration::HeavyDuration{80};
engine::WorldStatic<int32_t> Vibration::LightAmplitude{40};
engine::WorldStatic<int32_t> Vibration::MediumAmplitude{120};
engine::WorldStatic<int32_t> Vibration::HeavyAmplitude{255};
engine::WorldStatic<int32_t> Vibration::sdkVersion{-1};

engine::WorldStatic<engine::JavaClass> Vibration::AndroidPlayerClass;
engine::WorldStatic<engine::JavaObject> Vibration::CurrentActivity;
engine::WorldStatic<engine::JavaObject> Vibration::AndroidVibrator;
engine::WorldStatic<engine::JavaMethod> Vibration::AndroidVibrateMethodRawClass;
engine::WorldStatic<std::vector<engine::JavaValue>> Vibration::AndroidVibrateMethodRawClassParameters;
engine::WorldStatic<engine::JavaClass> Vibration::VibrationEffectClass;
engine::WorldStatic<engine::JavaObject> Vibration::VibrationEffect;

engine::WorldStatic<bool> Vibration::initialized_;
engine::WorldStatic<std::vector<int64_t>> Vibration::_lightimpactPattern;
engine::WorldStatic<std::vector<int32_t>> Vibration::_lightimpactPatternAmplitude;
engine::WorldStatic<std::vector<int64_t>> Vibration::_mediumimpactPattern;
engine::WorldStatic<std::vector<int32_t>> Vibration::_mediumimpactPatternAmplitude;
engine::WorldStatic<std::vector<int64_t>> Vibration::_HeavyimpactPattern;
engine::WorldStatic<std::vector<int32_t>> Vibration::_HeavyimpactPatternAmplitude;
engine::WorldStatic<std::vector<int64_t>> Vibration::_successPattern;
engine::WorldStatic<std::vector<int32_t>> Vibration::_successPatternAmplitude;
engine::WorldStatic<std::vector<int64_t>> Vibration::_warningPattern;
engine::WorldStatic<std::vector<int32_t>> Vibration::_warningPatternAmplitude;
engine::WorldStatic<std::vector<int64_t>> Vibration::_failurePattern;
engine::WorldStatic<std::vector<int32_t>> Vibration::_failurePatternAmplitude;

// Resets the tunable values, builds the waveforms from them, then fetches the Java handles. The
// initialized_ flag is set first, so Haptic does not run this again in the same world, whatever
// the lookups return.
void Vibration::Initialize() {
    initialized_ = true;
    // The hub asks only while the player's switch is on; later changes of the switch come
    // through GamePrefs.
    canVibrate = true;
    LightDuration = 20;
    MediumDuration = 40;
    HeavyDuration = 80;
    LightAmplitude = 40;
    MediumAmplitude = 120;
    HeavyAmplitude = 255;
    // Makes the next pulse read the API level afresh.
    sdkVersion = -1;

    // The waveforms copy these values. A later change to LightDuration or LightAmplitude therefore
    // reaches Selection, which reads them at each call, but not the patterns.
    const int64_t l = LightDuration, m = MediumDuration, h = HeavyDuration;
    const int32_t la = LightAmplitude, ma = MediumAmplitude, ha = HeavyAmplitude;
    _lightimpactPattern = {0, l};
    _lightimpactPatternAmplitude = {0, la};
    _mediumimpactPattern = {0, m};
    _mediumimpactPatternAmplitude = {0, ma};
    _HeavyimpactPattern = {0, h};
    _HeavyimpactPatternAmplitude = {0, ha};
    // 20 ms on at 40, 20 ms off, 80 ms on at 255: 120 ms in all. Each timing list must be as long
    // as its amplitude list, or createWaveform rejects the pair.
    _successPattern = {0, l, l, h};
    _successPatternAmplitude = {0, la, 0, ha};
    // The strong part comes first: 80 ms at 255, 20 ms off, 40 ms at 120, together 140 ms.
    _warningPattern = {0, h, l, m};
    _warningPatternAmplitude = {0, ha, 0, ma};
    // Four beats with 20 ms gaps: 40 ms, 40 ms, 80 ms and a light 20 ms, together 240 ms.
    _failurePattern = {0, m, l, m, l, h, l, l};
    _failurePatternAmplitude = {0, ma, 0, ma, 0, ha, 0, la};

    AndroidBridge& b = Bridge();
    // The lookups form a chain: the class gives the activity, the activity gives the vibrator
    // service, and the vibrator's class gives the method id. The order cannot change.
    AndroidPlayerClass = b.FindClass(engine::kAndroidPlayerClass);
    CurrentActivity = b.GetStaticObjectField(AndroidPlayerClass, "currentActivity");
    const JavaArg service[] = {std::string("vibrator")};
    AndroidVibrator = b.CallObjectMethod(CurrentActivity, "getSystemService", service);
    AndroidVibrateMethodRawClass =
        b.GetMethodID(b.GetObjectClass(AndroidVibrator), "vibrate", "(J)V");
    AndroidVibrateMethodRawClassParameters->assign(1, engine::JavaValue{});
}

void Vibration::Haptic(HapticTypes type) {
    // Set-up comes before the gate check, so even a request that the gate turns away leaves the
    // class ready.
    if (!initialized_) Initialize();
    if (!canPlayHaptic) return;
    // Used up before the type is looked at: None still blocks the next tenth of a second.
    canPlayHaptic = false;
    using T = HapticTypes;
    switch (type) {
        case T::Selection:
            return AndroidVibrate(LightDuration, LightAmplitude);
        case T::Success:
            // A repeat index of -1 plays the waveform once; 0 or more would loop it from that
            // entry until cancelled.
            return AndroidVibrate(_successPattern, _successPatternAmplitude, -1);
        case T::Warning:
            return AndroidVibrate(_warningPattern, _warningPatternAmplitude, -1);
        case T::Failure:
            return AndroidVibrate(_failurePattern, _failurePatternAmplitude, -1);
        case T::LightImpact:
            return AndroidVibrate(_lightimpactPattern, _lightimpactPatternAmplitude, -1);
        case T::MediumImpact:
            return AndroidVibrate(_mediumimpactPattern, _mediumimpactPatternAmplitude, -1);
        case T::HeavyImpact:
            return AndroidVibrate(_HeavyimpactPattern, _HeavyimpactPatternAmplitude, -1);
        default:
            return;
    }
}

// One pulse with a set strength. Below API level 26 the amplitude is dropped and only the duration
// is passed on.
void Vibration::AndroidVibrate(int64_t milliseconds, int32_t amplitude) {
    if (!canVibrate) return;
    if (AndroidSDKVersion() < kEffectApiLevel) return AndroidVibrate(milliseconds);
    VibrationEffectClassInitialization();
    // The types and order pick the Java overload: a 64-bit long for the duration, then a 32-bit
    // int for the amplitude.
    const JavaArg args[] = {milliseconds, amplitude};
    VibrationEffect = Bridge().CallStaticObjectMethod(VibrationEffectClass, "createOneShot", args);
    const JavaArg effect[] = {VibrationEffect};
    Bridge().CallVoidMethod(AndroidVibrator, "vibrate", effect);
}

void Vibration::AndroidVibrate(int64_t milliseconds) {
    if (!canVibrate) return;
    // Keeps the write to slot 0 in range if the list has not been filled yet.
    if (AndroidVibrateMethodRawClassParameters->empty())
        AndroidVibrateMethodRawClassParameters->assign(1, engine::JavaValue{});
    // The j member holds a Java long, matching the "(J)V" signature of the method id; the raw call
    // has only this slot as its argument.
    AndroidVibrateMethodRawClassParameters.value()[0].j = milliseconds;
    Bridge().CallVoidMethodRaw(AndroidVibrator, AndroidVibrateMethodRawClass,
                               AndroidVibrateMethodRawClassParameters.value());
}

// Below API level 26 only the timings are sent, so the beats keep their rhythm but lose their
// differences in strength: Success still runs 20 on, 20 off, 80 on.
void Vibration::AndroidVibrate(const std::vector<int64_t>& pattern,
                               const std::vector<int32_t>& amplitudes, int32_t repeat) {
    if (!canVibrate) return;
    if (AndroidSDKVersion() < kEffectApiLevel) {
        const JavaArg args[] = {pattern, repeat};
        return Bridge().CallVoidMethod(AndroidVibrator, "vibrate", args);
    }
    VibrationEffectClassInitialization();
    const JavaArg args[] = {pattern, amplitudes, repeat};
    VibrationEffect = Bridge().CallStaticObjectMethod(VibrationEffectClass, "createWaveform", args);
    const JavaArg effect[] = {VibrationEffect};
    Bridge().CallVoidMethod(AndroidVibrator, "vibrate", effect);
}

// Timings without amplitudes: the newer branch uses the two-argument createWaveform, which plays
// the on parts at the device's default strength.
void Vibration::AndroidVibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
    if (!canVibrate) return;
    if (AndroidSDKVersion() < kEffectApiLevel) {
        const JavaArg args[] = {pattern, repeat};
        return Bridge().CallVoidMethod(AndroidVibrator, "vibrate", args);
    }
    VibrationEffectClassInitialization();
    const JavaArg args[] = {pattern, repeat};
    VibrationEffect = Bridge().CallStaticObjectMethod(VibrationEffectClass, "createWaveform", args);
    const JavaArg effect[] = {VibrationEffect};
    Bridge().CallVoidMethod(AndroidVibrator, "vibrate", effect);
}

// Does not look at canVibrate, so a running vibration can be stopped after vibrations are switched
// off.
void Vibration::AndroidCancelVibrations() {
    Bridge().CallVoidMethod(AndroidVibrator, "cancel", {});
}

void Vibration::ClearAllVibration() { AndroidCancelVibrations(); }

int32_t Vibration::AndroidSDKVersion() {
    // The system text is parsed once; later calls return the cached level until Initialize sets it
    // back to -1.
    if (sdkVersion != -1) return sdkVersion;
    const std::string os = Bridge().OperatingSystem();
    int32_t level = 0;
    if (!ParseApiLevel(os, level)) {
        // NOTE: 0 picks the legacy vibrator calls, which every Android version has.
        engine::Log::Warning("SA: No Android API level in \"" + os.substr(0, 80) +
                             "\"; using the legacy vibrator calls");
        level = 0;
    }
    // -1 means unread, so a negative level must not be cached as such.
    sdkVersion = std::max(level, 0);
    return sdkVersion;
}

void Vibration::VibrationEffectClassInitialization() {
    // Called only on the API 26 and later branches, since older systems lack this class. While the
    // handle is empty, each call tries the lookup again.
    if (!VibrationEffectClass.value()) VibrationEffectClass = Bridge().FindClass(kVibrationEffectClass);
}

}  // namespace game
