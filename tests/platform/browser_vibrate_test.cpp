// The vibrations the haptic service plays, as the browser's navigator.vibrate patterns.

#include "engine/platform/android_bridge.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = VibrationOutput::Kind;

// An expected pattern alternates on and off times in milliseconds and starts with on. A pattern
// has no strength, so amplitudes 40 and 255 both count as on and just 0 counts as off.
TEST(BrowserVibratePatternTest, AndroidVibrationsBecomeOnOffPatterns) {
    struct Case {
        const char* what;
        VibrationOutput output;
        std::vector<int> pattern;
    };
    // Times and amplitudes pair up by index. In the success waveform the empty first pause falls
    // away and 20 on, 20 off, 80 on remain. A real leading pause of 30 ms needs a 0 ms on entry
    // before it, or the browser would play the pause as a vibration.
    const Case cases[] = {
        {"one pulse", {Kind::OneShotEffect, {20}, {40}}, {20}},
        {"legacy pulse", {Kind::LegacyPulse, {20}, {}}, {20}},
        {"pulse at amplitude 0 is not felt", {Kind::OneShotEffect, {20}, {0}}, {}},
        {"leading 0 ms pause dropped", {Kind::WaveformEffect, {0, 40}, {0, 120}}, {40}},
        {"success waveform", {Kind::WaveformEffect, {0, 20, 20, 80}, {0, 40, 0, 255}},
         {20, 20, 80}},
        {"a leading pause waits behind a 0 ms vibration",
         {Kind::WaveformEffect, {30, 20}, {0, 40}}, {0, 30, 20}},
        {"neighbours that are both on merge", {Kind::WaveformEffect, {0, 20, 30}, {0, 40, 255}},
         {50}},
        {"trailing pause dropped", {Kind::WaveformEffect, {0, 20, 50}, {0, 40, 0}}, {20}},
        {"legacy waveform alternates from off", {Kind::LegacyWaveform, {10, 20, 30, 40}, {}},
         {0, 10, 20, 30, 40}},
        {"all off is nothing", {Kind::WaveformEffect, {10, 20}, {0, 0}}, {}},
        {"negative and huge lengths clamped",
         {Kind::WaveformEffect, {0, -5, 5, 1'000'000}, {0, 40, 0, 255}}, {0, 5, 10000}},
        {"empty", {Kind::WaveformEffect, {}, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BrowserVibratePattern(c.output), c.pattern);
    }
}

}  // namespace
}  // namespace engine
