// Browser backend of the Android bridge: vibrations through navigator.vibrate where the
// browser has it. Not supported: the browser has no strength, so a segment is either on or off;
// a repeating waveform plays once.
#include "engine/platform/android_bridge.h"

#include <algorithm>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

// Longest segment asked for; Android patterns are a few hundred ms at most.
constexpr int64_t kMaxSegmentMs = 10000;

#if defined(__EMSCRIPTEN__)
// NOTE: written with EM_JS, whose body names its arguments; EM_ASM's $0 draws a warning.
EM_JS(void, cs_browser_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return;
    var ms = [];
    for (var i = 0; i < count; i++) ms.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

class BrowserAndroidBridge : public SimulatedAndroidBridge {
public:
    std::string OperatingSystem() override { return "Browser / API-33 (navigator.vibrate)"; }

protected:
    void OnVibrate(const VibrationOutput& output) override { Vibrate(BrowserVibratePattern(output)); }
    void OnCancel() override { Vibrate({0}); }

private:
    static void Vibrate(const std::vector<int>& pattern) {
        if (pattern.empty()) return;
        cs_browser_vibrate(pattern.data(), static_cast<int>(pattern.size()));
    }
};
#endif

}  // namespace

std::vector<int> BrowserVibratePattern(const VibrationOutput& v) {
    using Kind = VibrationOutput::Kind;
    const auto length = [](int64_t ms) {
        return static_cast<int>(std::clamp<int64_t>(ms, 0, kMaxSegmentMs));
    };
    std::vector<int> pattern;  // on, off, on, ...
    const bool pulse = v.kind == Kind::LegacyPulse || v.kind == Kind::OneShotEffect;
    if (pulse) {
        const bool silent = !v.amplitudes.empty() && v.amplitudes[0] <= 0;
        if (!v.timings.empty() && !silent && length(v.timings[0]) > 0)
            pattern.push_back(length(v.timings[0]));
        return pattern;
    }
    for (size_t i = 0; i < v.timings.size(); ++i) {
        // Without amplitudes, segments alternate off and on, starting with off.
        const bool on = v.amplitudes.empty() ? i % 2 == 1
                                             : i < v.amplitudes.size() && v.amplitudes[i] > 0;
        const int ms = length(v.timings[i]);
        if (ms == 0) continue;
        const bool patternOn = pattern.size() % 2 == 1;  // the state the last entry holds
        if (pattern.empty() && !on) {
            pattern.push_back(0);  // the pattern starts with a vibration
            pattern.push_back(ms);
        } else if (!pattern.empty() && patternOn == on) {
            pattern.back() += ms;
        } else {
            pattern.push_back(ms);
        }
    }
    if (pattern.size() % 2 == 0 && !pattern.empty()) pattern.pop_back();  // a trailing pause
    if (pattern.size() == 1 && pattern[0] == 0) pattern.clear();
    return pattern;
}

#if defined(__EMSCRIPTEN__)
std::shared_ptr<AndroidBridge> MakeBrowserAndroidBridge() {
    return std::make_shared<BrowserAndroidBridge>();
}
#endif

}  // namespace engine
