// Haptic feedback: the game manager's gate in game time, the output of every feedback type
// on API levels 25 and 26, reading the API level, and the Android calls at set-up.
#include "game/services/vibration.h"

#include "engine/core/time.h"
#include "engine/platform/android_bridge.h"
#include "game/framework/sa.h"
#include "game/level/game_manager.h"

#include "services/services_fixture.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::VibrationOutput;
using game::GameManager;
using game::SA;
using game::Vibration;
using Kind = engine::VibrationOutput::Kind;
using T = game::SA::HapticTypes;
using testing_support::TestWorld;

const char* kScene = R"({"name": "Level", "objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]}]})";

// Runs a GameManager on top of the recording bridge, because its frames are what open the haptic
// gate. A test that wants another API level installs a new bridge before it opens the scene.
class VibrationTest : public services_test::ServicesTest {
protected:
    // 0.05 s frames: two of them re-arm the gate exactly.
    static constexpr float kFrame = 0.05f;

    // The single frame counts towards the gate: it leaves 0.05 s of the needed 0.1 s, so the gate
    // is still closed on return.
    void Open(TestWorld& w) {
        ASSERT_TRUE(w.Load(kScene));
        w.Step(1, kFrame);
    }
    /// Waits until the gate is open.
    void Arm(TestWorld& w) {
        // The limit of 10 frames, 0.5 s of game time, makes a gate that never opens fail the
        // assertion instead of hanging the test.
        for (int i = 0; i < 10 && !Vibration::canPlayHaptic; ++i) w.Step(1, kFrame);
        ASSERT_TRUE(Vibration::canPlayHaptic);
    }
};

TEST_F(VibrationTest, NothingPlaysUntilAGameManagerRanForATenthOfASecond) {
    TestWorld w;
    SA::PlayHaptic(T::Selection);  // process start: the gate is closed
    EXPECT_TRUE(bridge->vibrations.empty());
    Open(w);
    EXPECT_FALSE(Vibration::canPlayHaptic);
    // The second frame brings the total to 0.05 + 0.05 = 0.1 s, which opens the gate.
    w.Step(1, kFrame);
    EXPECT_TRUE(Vibration::canPlayHaptic);
    SA::PlayHaptic(T::Selection);
    SA::PlayHaptic(T::Selection);  // same tenth of a second: dropped, not queued
    EXPECT_EQ(bridge->vibrations.size(), 1u);
    w.Step(1, kFrame);
    // Halfway through the wait this call is dropped, and it does not restart the wait: one more
    // frame is enough for the next call to play.
    SA::PlayHaptic(T::Selection);
    EXPECT_EQ(bridge->vibrations.size(), 1u);
    w.Step(1, kFrame);
    SA::PlayHaptic(T::Selection);
    EXPECT_EQ(bridge->vibrations.size(), 2u);
}

TEST_F(VibrationTest, TheGateStandsStillWhileGameTimeDoes) {
    TestWorld w;
    Open(w);
    Arm(w);
    SA::PlayHaptic(T::LightImpact);
    engine::Time::SetTimeScale(0);
    // 5 s of real time pass but no game time, so a gate driven by the real clock would have opened
    // here.
    w.Step(100, kFrame);
    EXPECT_FALSE(Vibration::canPlayHaptic);
    SA::PlayHaptic(T::LightImpact);
    EXPECT_EQ(bridge->vibrations.size(), 1u);
    engine::Time::SetTimeScale(1);
    Arm(w);
    SA::PlayHaptic(T::LightImpact);
    EXPECT_EQ(bridge->vibrations.size(), 2u);
}

// The gate is used up before the type is looked at. The HeavyImpact that follows at once is
// therefore dropped, which is why the bridge records nothing at all; 42 stands for a value outside
// the enum.
TEST_F(VibrationTest, NoneAndUnknownTypesPlayNothingButUseUpTheGate) {
    TestWorld w;
    Open(w);
    for (const T type : {T::None, static_cast<T>(42)}) {
        Arm(w);
        SA::PlayHaptic(type);
        EXPECT_FALSE(Vibration::canPlayHaptic);
        SA::PlayHaptic(T::HeavyImpact);
        EXPECT_TRUE(bridge->vibrations.empty());
    }
}

// One feedback type with the output expected on either side of API level 26, where Android gained
// VibrationEffect and with it amplitudes. The older calls take durations only, so the api25
// entries have an empty amplitude list.
struct Expected {
    T type;
    VibrationOutput api26;
    VibrationOutput api25;
};

// Timings and amplitudes pair up by position, starting with a pause. Success reads: wait 0 ms, 20
// ms at 40, pause 20 ms, 80 ms at 255. Selection is a single pulse without that leading pause, so
// it differs in kind from LightImpact although both last 20 ms.
const std::vector<Expected>& Table() {
    static const std::vector<Expected> table = {
        {T::Selection, {Kind::OneShotEffect, {20}, {40}, -1}, {Kind::LegacyPulse, {20}, {}, -1}},
        {T::Success,
         {Kind::WaveformEffect, {0, 20, 20, 80}, {0, 40, 0, 255}, -1},
         {Kind::LegacyWaveform, {0, 20, 20, 80}, {}, -1}},
        {T::Warning,
         {Kind::WaveformEffect, {0, 80, 20, 40}, {0, 255, 0, 120}, -1},
         {Kind::LegacyWaveform, {0, 80, 20, 40}, {}, -1}},
        {T::Failure,
         {Kind::WaveformEffect,
          {0, 40, 20, 40, 20, 80, 20, 20},
          {0, 120, 0, 120, 0, 255, 0, 40},
          -1},
         {Kind::LegacyWaveform, {0, 40, 20, 40, 20, 80, 20, 20}, {}, -1}},
        {T::LightImpact,
         {Kind::WaveformEffect, {0, 20}, {0, 40}, -1},
         {Kind::LegacyWaveform, {0, 20}, {}, -1}},
        {T::MediumImpact,
         {Kind::WaveformEffect, {0, 40}, {0, 120}, -1},
         {Kind::LegacyWaveform, {0, 40}, {}, -1}},
        {T::HeavyImpact,
         {Kind::WaveformEffect, {0, 80}, {0, 255}, -1},
         {Kind::LegacyWaveform, {0, 80}, {}, -1}},
    };
    return table;
}

TEST_F(VibrationTest, EveryTypeOnApiLevels25And26) {
    for (const int level : {26, 25}) {
        SCOPED_TRACE(level);
        // The new bridge has to be in place before the first play, which reads the level. The
        // second pass expects 25 after the first ended with 26, so a cached level must not carry
        // over between passes.
        bridge = engine::RecordingAndroidBridge::Install(level);
        TestWorld w;
        Open(w);
        for (const Expected& e : Table()) {
            // Each play closes the gate, so it has to be opened again for every row, and the list
            // is cleared so that entry 0 belongs to this row.
            Arm(w);
            bridge->vibrations.clear();
            SA::PlayHaptic(e.type);
            ASSERT_EQ(bridge->vibrations.size(), 1u) << static_cast<int>(e.type);
            EXPECT_EQ(bridge->vibrations[0], level >= 26 ? e.api26 : e.api25)
                << static_cast<int>(e.type);
        }
        EXPECT_EQ(Vibration::sdkVersion, level);
        EXPECT_EQ(bridge->osReads, 1);  // read once, then cached
    }
}

TEST_F(VibrationTest, SetUpFindsTheVibratorAndTheLegacyPulseGoesThroughTheRawMethod) {
    bridge = engine::RecordingAndroidBridge::Install(25);
    TestWorld w;
    Open(w);
    Arm(w);
    SA::PlayHaptic(T::Selection);
    // Four set-up lookups and the play itself make five calls; the assertion guards the indexing
    // below.
    ASSERT_GE(bridge->calls.size(), 5u);
    using Args = std::vector<engine::JavaArg>;
    EXPECT_EQ(bridge->calls[0].name, "FindClass");
    EXPECT_EQ(bridge->calls[0].args, Args{std::string(engine::kAndroidPlayerClass)});
    EXPECT_EQ(bridge->calls[1].name, "GetStaticObjectField");
    EXPECT_EQ(bridge->calls[1].args, Args{std::string("currentActivity")});
    EXPECT_EQ(bridge->calls[2].name, "getSystemService");
    EXPECT_EQ(bridge->calls[2].args, Args{std::string("vibrator")});
    EXPECT_EQ(bridge->calls[3].name, "GetMethodID");
    // "(J)V" is the JNI signature of a method that takes a long and returns nothing, the form of
    // vibrate that takes a duration. The outer parentheses keep the macro from splitting its
    // argument at the comma inside the braces.
    EXPECT_EQ(bridge->calls[3].args, (Args{std::string("vibrate"), std::string("(J)V")}));
    EXPECT_EQ(bridge->calls.back().name, "CallVoidMethodRaw");
    // 20 is the length of the Selection pulse in the api25 column of the table.
    EXPECT_EQ(bridge->calls.back().args, Args{int64_t{20}});
    EXPECT_TRUE(Vibration::AndroidVibrator.value());
    EXPECT_TRUE(Vibration::AndroidVibrateMethodRawClass.value());
    EXPECT_FALSE(Vibration::VibrationEffectClass.value());  // only looked up when first needed
}

// The level is the number after "API-", not the release number before it: "Android OS 7.1 /
// API-25" gives 25. A space before the digits is accepted, but a letter there gives 0, as does a
// text without the marker.
TEST_F(VibrationTest, ApiLevelFromTheOperatingSystemDescription) {
    const struct {
        const char* os;
        int level;
    } cases[] = {{"Android OS 11 / API-30 (RP1A.200720.012)", 30},
                 {"Android OS 7.1 / API-25 (NMF26F)", 25},
                 {"Android OS / API- 26", 26},
                 {"API-9 (x)", 9},
                 {"no level here", 0},
                 {"API-x12", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        bridge = engine::RecordingAndroidBridge::Install();
        bridge->SetOperatingSystem(c.os);
        TestWorld w;
        Open(w);
        Arm(w);
        SA::PlayHaptic(T::Selection);
        EXPECT_EQ(Vibration::sdkVersion, c.level);
        ASSERT_EQ(bridge->vibrations.size(), 1u);
        EXPECT_EQ(bridge->vibrations[0].kind,
                  c.level >= 26 ? Kind::OneShotEffect : Kind::LegacyPulse);
        // Compares in both directions: the message must appear when the level is 0 and must be
        // absent otherwise. Level 0 still plays, by the legacy pulse.
        EXPECT_EQ(w.LogContains("No Android API level"), c.level == 0);
    }
}

TEST_F(VibrationTest, WithVibrationOffTheGateIsStillUsed) {
    TestWorld w;
    Open(w);
    Arm(w);
    SA::PlayHaptic(T::Selection);  // sets the class up
    Vibration::canVibrate = false;
    // Without opening the gate again, Success would be dropped for the closed gate and the test
    // would say nothing about canVibrate. The one recorded vibration is the earlier Selection.
    Arm(w);
    SA::PlayHaptic(T::Success);
    EXPECT_FALSE(Vibration::canPlayHaptic);
    EXPECT_EQ(bridge->vibrations.size(), 1u);
}

TEST(DesktopAndroidBridge, ReportsItsApiLevelAndRunsWithoutAController) {
    auto desktop = engine::MakeDesktopAndroidBridge(25);
    // The space after the number is part of the search, so that "API-1 " below cannot match a
    // level such as 10. A requested level of 0 is reported as 1.
    EXPECT_NE(desktop->OperatingSystem().find("API-25 "), std::string::npos);
    EXPECT_NE(engine::MakeDesktopAndroidBridge(0)->OperatingSystem().find("API-1 "),
              std::string::npos);
    testing_support::TestWorld w;
    engine::AndroidBridge::Set(desktop);
    // No GameManager runs in this world, so the gate is opened by hand.
    Vibration::canPlayHaptic = true;
    SA::PlayHaptic(T::Failure);
    EXPECT_EQ(Vibration::sdkVersion, 25);
    // This test has no fixture to clean up after it, so it removes its bridge itself before later
    // tests run.
    engine::AndroidBridge::Set(nullptr);
}

}  // namespace
