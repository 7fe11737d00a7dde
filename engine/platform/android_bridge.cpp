/*
 * Imitates the Android runtime in memory, so that haptic code written against class, object and
 * method names runs on other platforms. Handles are plain numbers: the player class leads to the
 * activity, the activity to the vibrator service, and the effect class to stored effects that a
 * later vibrate call looks up by id. Calls that match end in OnVibrate or OnCancel, which
 * subclasses define. The recording bridge logs each call it overrides and then passes it on to the
 * simulation.
 */
#include "engine/platform/android_bridge.h"

namespace engine {
namespace {

// Fixed handles of the simulated runtime; effects are numbered from 100 on.
constexpr uint64_t kPlayerClassId = 1;
constexpr uint64_t kActivityId = 2;
constexpr uint64_t kVibratorId = 3;
constexpr uint64_t kVibratorClassId = 4;
constexpr uint64_t kEffectClassId = 5;
constexpr uint64_t kVibrateRawId = 6;
// An effect must be played before 16 newer ones are created; after that its handle matches nothing
// and vibrate ignores it.
constexpr size_t kKeptEffects = 16;

constexpr const char* kEffectClass = "android.os.VibrationEffect";
constexpr const char* kVibratorClass = "android.os.Vibrator";

std::shared_ptr<AndroidBridge> MakePlatformBridge() {
#if defined(__EMSCRIPTEN__)
    return MakeBrowserAndroidBridge();
#else
    return MakeDesktopAndroidBridge();
#endif
}

// The function-local static builds the platform backend at the first Get or Set, and gives both
// the same pointer to read or replace.
std::shared_ptr<AndroidBridge>& CurrentBridge() {
    static std::shared_ptr<AndroidBridge> bridge = MakePlatformBridge();
    return bridge;
}

// Null both for a missing argument and for one of another type. Nothing is converted: an int32_t
// passed where int64_t is expected gives null, so the call is not recognised.
template <class T>
const T* Arg(std::span<const JavaArg> args, size_t i) {
    return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

}  // namespace

AndroidBridge& AndroidBridge::Get() { return *CurrentBridge(); }

void AndroidBridge::Set(std::shared_ptr<AndroidBridge> bridge) {
    CurrentBridge() = bridge ? std::move(bridge) : MakePlatformBridge();
}

JavaClass SimulatedAndroidBridge::FindClass(std::string_view name) {
    if (name == kAndroidPlayerClass) return {kPlayerClassId};
    if (name == kEffectClass) return {kEffectClassId};
    if (name == kVibratorClass) return {kVibratorClassId};
    return {};
}

JavaClass SimulatedAndroidBridge::GetObjectClass(JavaObject object) {
    if (object.id == kVibratorId) return {kVibratorClassId};
    if (effects_.contains(object.id)) return {kEffectClassId};
    return {};
}

JavaObject SimulatedAndroidBridge::GetStaticObjectField(JavaClass cls, std::string_view field) {
    if (cls.id == kPlayerClassId && field == "currentActivity") return {kActivityId};
    return {};
}

JavaMethod SimulatedAndroidBridge::GetMethodID(JavaClass cls, std::string_view name,
                                               std::string_view signature) {
    // "(J)V" is the JNI signature for one long argument and no result, the only raw method known
    // here. The null handle given for others makes CallVoidMethodRaw do nothing.
    if (cls.id == kVibratorClassId && name == "vibrate" && signature == "(J)V")
        return {kVibrateRawId};
    return {};
}

JavaObject SimulatedAndroidBridge::CallStaticObjectMethod(JavaClass cls, std::string_view name,
                                                          std::span<const JavaArg> args) {
    if (cls.id != kEffectClassId) return {};
    if (name == "createOneShot" && args.size() == 2) {
        const auto* ms = Arg<int64_t>(args, 0);
        const auto* amplitude = Arg<int32_t>(args, 1);
        if (!ms || !amplitude) return {};
        return NewEffect({VibrationOutput::Kind::OneShotEffect, {*ms}, {*amplitude}, -1});
    }
    if (name != "createWaveform") return {};
    const auto* timings = Arg<std::vector<int64_t>>(args, 0);
    if (!timings) return {};
    if (args.size() == 2) {
        const auto* repeat = Arg<int32_t>(args, 1);
        if (!repeat) return {};
        return NewEffect({VibrationOutput::Kind::WaveformEffect, *timings, {}, *repeat});
    }
    // Reading these before the count check is fine, since Arg gives null past the end. Timings {0,
    // 50, 100} with two amplitudes are refused; with three they are stored.
    const auto* amplitudes = Arg<std::vector<int32_t>>(args, 1);
    const auto* repeat = Arg<int32_t>(args, 2);
    // Android refuses arrays of different lengths.
    if (args.size() != 3 || !amplitudes || !repeat || amplitudes->size() != timings->size())
        return {};
    return NewEffect({VibrationOutput::Kind::WaveformEffect, *timings, *amplitudes, *repeat});
}

JavaObject SimulatedAndroidBridge::CallObjectMethod(JavaObject object, std::string_view name,
                                                    std::span<const JavaArg> args) {
    const auto* service = Arg<std::string>(args, 0);
    if (object.id == kActivityId && name == "getSystemService" && service && *service == "vibrator")
        return {kVibratorId};
    return {};
}

void SimulatedAndroidBridge::CallVoidMethod(JavaObject object, std::string_view name,
                                            std::span<const JavaArg> args) {
    if (object.id != kVibratorId) return;
    if (name == "cancel" && args.empty()) return OnCancel();
    if (name != "vibrate") return;
    // The type of the first argument picks the overload: an object is an effect, one long a single
    // pulse, and a long array with an int a waveform. An effect that was dropped or never made
    // plays nothing.
    if (const auto* effect = Arg<JavaObject>(args, 0); effect && args.size() == 1) {
        const auto it = effects_.find(effect->id);
        if (it != effects_.end()) OnVibrate(it->second);
        return;
    }
    if (const auto* ms = Arg<int64_t>(args, 0); ms && args.size() == 1)
        return OnVibrate({VibrationOutput::Kind::LegacyPulse, {*ms}, {}, -1});
    const auto* timings = Arg<std::vector<int64_t>>(args, 0);
    const auto* repeat = Arg<int32_t>(args, 1);
    if (timings && repeat && args.size() == 2)
        OnVibrate({VibrationOutput::Kind::LegacyWaveform, *timings, {}, *repeat});
}

void SimulatedAndroidBridge::CallVoidMethodRaw(JavaObject object, JavaMethod method,
                                               std::span<const JavaValue> args) {
    // The count is tested here because a span does not check the index when args[0] is read below.
    if (object.id != kVibratorId || method.id != kVibrateRawId || args.size() != 1) return;
    OnVibrate({VibrationOutput::Kind::LegacyPulse, {args[0].j}, {}, -1});
}

JavaObject SimulatedAndroidBridge::NewEffect(VibrationOutput output) {
    // Ids only grow and the map is ordered by id, so begin() is the oldest effect: adding the
    // 17th, id 116, drops id 100. Starting at 100 also keeps effects apart from the fixed handles
    // 1 to 6.
    const uint64_t id = nextEffect_++;
    effects_.emplace(id, std::move(output));
    // The runtime would collect old effects; keep the map small the same way.
    while (effects_.size() > kKeptEffects) effects_.erase(effects_.begin());
    return {id};
}

JavaClass RecordingAndroidBridge::FindClass(std::string_view name) {
    // Logged before forwarding, so a lookup that the simulation answers with a null handle is
    // recorded too.
    calls.push_back({"FindClass", {std::string(name)}});
    return SimulatedAndroidBridge::FindClass(name);
}

JavaObject RecordingAndroidBridge::GetStaticObjectField(JavaClass cls, std::string_view field) {
    calls.push_back({"GetStaticObjectField", {std::string(field)}});
    return SimulatedAndroidBridge::GetStaticObjectField(cls, field);
}

JavaMethod RecordingAndroidBridge::GetMethodID(JavaClass cls, std::string_view name,
                                               std::string_view signature) {
    calls.push_back({"GetMethodID", {std::string(name), std::string(signature)}});
    return SimulatedAndroidBridge::GetMethodID(cls, name, signature);
}

JavaObject RecordingAndroidBridge::CallStaticObjectMethod(JavaClass cls, std::string_view name,
                                                          std::span<const JavaArg> args) {
    calls.push_back({std::string(name), {args.begin(), args.end()}});
    return SimulatedAndroidBridge::CallStaticObjectMethod(cls, name, args);
}

JavaObject RecordingAndroidBridge::CallObjectMethod(JavaObject object, std::string_view name,
                                                    std::span<const JavaArg> args) {
    calls.push_back({std::string(name), {args.begin(), args.end()}});
    return SimulatedAndroidBridge::CallObjectMethod(object, name, args);
}

void RecordingAndroidBridge::CallVoidMethod(JavaObject object, std::string_view name,
                                            std::span<const JavaArg> args) {
    calls.push_back({std::string(name), {args.begin(), args.end()}});
    SimulatedAndroidBridge::CallVoidMethod(object, name, args);
}

void RecordingAndroidBridge::CallVoidMethodRaw(JavaObject object, JavaMethod method,
                                               std::span<const JavaValue> args) {
    Call c{"CallVoidMethodRaw", {}};
    // The raw long goes in as the int64_t alternative of JavaArg, so tests must read it as a long
    // and not as an int.
    for (const JavaValue& v : args) c.args.emplace_back(v.j);
    calls.push_back(std::move(c));
    SimulatedAndroidBridge::CallVoidMethodRaw(object, method, args);
}

std::string RecordingAndroidBridge::OperatingSystem() {
    ++osReads;
    return os_;
}

void RecordingAndroidBridge::SetApiLevel(int level) {
    os_ = "Android OS / API-" + std::to_string(level) + " (recording)";
}

std::shared_ptr<RecordingAndroidBridge> RecordingAndroidBridge::Install(int apiLevel) {
    auto bridge = std::make_shared<RecordingAndroidBridge>(apiLevel);
    // The caller shares ownership with the current slot, so the recorded lists stay readable after
    // another Set.
    AndroidBridge::Set(bridge);
    return bridge;
}

}  // namespace engine
