#pragma once
// The bridge to the Android runtime: classes, objects and methods reached by name, as the
// haptic service uses them (the activity, the vibrator service, "vibrate", "cancel",
// "android.os.VibrationEffect"). One backend is current for the whole program. Off Android
// the vibrator lives in memory: the desktop backend turns it into game-controller rumble, the
// recording backend into a list that tests read.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// The engine's Android player class; its static field "currentActivity" is the activity.
inline constexpr const char* kAndroidPlayerClass = "org.canalsweep.engine.Player";

/// Opaque handles to Java classes, objects and raw method ids; 0 is null. Valid for the life
/// of the backend that gave them out.
struct JavaClass {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaClass&) const = default;
};
struct JavaObject {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};
struct JavaMethod {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaMethod&) const = default;
};

/// One argument of a call by name: int, long, String, an object, long[] or int[].
using JavaArg = std::variant<int32_t, int64_t, std::string, JavaObject, std::vector<int64_t>,
                             std::vector<int32_t>>;

/// One argument of a raw call (a jvalue); only long arguments are used.
struct JavaValue {
    int64_t j = 0;
};

/// The calls the game makes into the Android runtime. Failures are not reported: a call that
/// cannot be made returns a null handle or does nothing.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    virtual JavaClass FindClass(std::string_view name) = 0;
    virtual JavaClass GetObjectClass(JavaObject object) = 0;
    virtual JavaObject GetStaticObjectField(JavaClass cls, std::string_view field) = 0;
    /// Raw method id by name and signature ("vibrate", "(J)V").
    virtual JavaMethod GetMethodID(JavaClass cls, std::string_view name,
                                   std::string_view signature) = 0;
    virtual JavaObject CallStaticObjectMethod(JavaClass cls, std::string_view name,
                                              std::span<const JavaArg> args) = 0;
    virtual JavaObject CallObjectMethod(JavaObject object, std::string_view name,
                                        std::span<const JavaArg> args) = 0;
    virtual void CallVoidMethod(JavaObject object, std::string_view name,
                                std::span<const JavaArg> args) = 0;
    /// Calls through a raw method id; `args` is reused by the caller between calls.
    virtual void CallVoidMethodRaw(JavaObject object, JavaMethod method,
                                   std::span<const JavaValue> args) = 0;
    /// The operating-system description, e.g. "Android OS 13 / API-33 (TQ3A.230805.001)".
    virtual std::string OperatingSystem() = 0;

    /// The current backend; the desktop one until Set is called.
    static AndroidBridge& Get();
    /// Replaces the backend (tests use RecordingAndroidBridge); null restores the desktop one.
    static void Set(std::shared_ptr<AndroidBridge> bridge);
};

/// What the vibrator was asked to play.
struct VibrationOutput {
    enum class Kind {
        LegacyPulse,     ///< vibrate(long): timings {ms}, no amplitudes.
        LegacyWaveform,  ///< vibrate(long[], int): timings, no amplitudes.
        OneShotEffect,   ///< createOneShot: timings {ms}, amplitudes {a}.
        WaveformEffect,  ///< createWaveform: timings, amplitudes (empty without).
    };
    Kind kind = Kind::LegacyPulse;
    std::vector<int64_t> timings;     ///< ms; waveforms alternate off and on from an off.
    std::vector<int32_t> amplitudes;  ///< 1..255 per segment, 0 for off; empty: none.
    int32_t repeat = -1;              ///< Index to repeat from; -1 plays once.

    bool operator==(const VibrationOutput&) const = default;
};

/// The player class, the activity, its vibrator service and VibrationEffect, kept in memory.
/// Calls the runtime does not know give null handles. Subclasses decide what a vibration does.
class SimulatedAndroidBridge : public AndroidBridge {
public:
    JavaClass FindClass(std::string_view name) override;
    JavaClass GetObjectClass(JavaObject object) override;
    JavaObject GetStaticObjectField(JavaClass cls, std::string_view field) override;
    JavaMethod GetMethodID(JavaClass cls, std::string_view name,
                           std::string_view signature) override;
    JavaObject CallStaticObjectMethod(JavaClass cls, std::string_view name,
                                      std::span<const JavaArg> args) override;
    JavaObject CallObjectMethod(JavaObject object, std::string_view name,
                                std::span<const JavaArg> args) override;
    void CallVoidMethod(JavaObject object, std::string_view name,
                        std::span<const JavaArg> args) override;
    void CallVoidMethodRaw(JavaObject object, JavaMethod method,
                           std::span<const JavaValue> args) override;

protected:
    virtual void OnVibrate(const VibrationOutput& output) = 0;
    virtual void OnCancel() = 0;

private:
    JavaObject NewEffect(VibrationOutput output);
    std::map<uint64_t, VibrationOutput> effects_;  // the newest few, by object id
    uint64_t nextEffect_ = 100;
};

/// Records every call and every vibration; reports the API level it is given (default 33).
class RecordingAndroidBridge : public SimulatedAndroidBridge {
public:
    struct Call {
        /// The method called, or the lookup ("FindClass", "GetStaticObjectField",
        /// "GetMethodID", "CallVoidMethodRaw") with its names or longs as arguments.
        std::string name;
        std::vector<JavaArg> args;
    };

    explicit RecordingAndroidBridge(int apiLevel = 33) { SetApiLevel(apiLevel); }

    JavaClass FindClass(std::string_view name) override;
    JavaObject GetStaticObjectField(JavaClass cls, std::string_view field) override;
    JavaMethod GetMethodID(JavaClass cls, std::string_view name,
                           std::string_view signature) override;
    JavaObject CallStaticObjectMethod(JavaClass cls, std::string_view name,
                                      std::span<const JavaArg> args) override;
    JavaObject CallObjectMethod(JavaObject object, std::string_view name,
                                std::span<const JavaArg> args) override;
    void CallVoidMethod(JavaObject object, std::string_view name,
                        std::span<const JavaArg> args) override;
    void CallVoidMethodRaw(JavaObject object, JavaMethod method,
                           std::span<const JavaValue> args) override;
    std::string OperatingSystem() override;

    /// The description becomes "Android OS / API-<level> (recording)".
    void SetApiLevel(int level);
    void SetOperatingSystem(std::string description) { os_ = std::move(description); }

    std::vector<Call> calls;                  ///< Every call, oldest first.
    std::vector<VibrationOutput> vibrations;  ///< Every vibration played, oldest first.
    int cancels = 0;
    int osReads = 0;  ///< Calls of OperatingSystem.

    /// Makes a new recording bridge current and returns it.
    static std::shared_ptr<RecordingAndroidBridge> Install(int apiLevel = 33);

protected:
    void OnVibrate(const VibrationOutput& output) override { vibrations.push_back(output); }
    void OnCancel() override { ++cancels; }

private:
    std::string os_;
};

/// The desktop backend: vibrations play as rumble on the first connected game controller
/// (SDL's game-controller subsystem, started at the first vibration; silent without it).
/// Reports `apiLevel` (clamped to 1..999) in its operating-system description.
std::shared_ptr<AndroidBridge> MakeDesktopAndroidBridge(int apiLevel = 33);

/// What navigator.vibrate is given for `output`: alternating on and off milliseconds from an
/// on (a leading pause becomes a 0 ms vibration), neighbours of one state merged, a trailing
/// pause dropped; empty when nothing would be felt. Strength is not expressible and is lost.
std::vector<int> BrowserVibratePattern(const VibrationOutput& output);

#if defined(__EMSCRIPTEN__)
/// The browser backend: vibrations as navigator.vibrate patterns (silent where the browser
/// has none). Reports API level 33.
std::shared_ptr<AndroidBridge> MakeBrowserAndroidBridge();
#endif

}  // namespace engine
