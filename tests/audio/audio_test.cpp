// The sound module: what reaches the device through the facade, the SDL2_mixer backend on the
// dummy driver, the synthesiser's buffers and the game's sound bank.
#include "engine/audio/audio.h"

#include "engine/audio/audio_start.h"
#include "game/boat/ship_manager.h"
#include "game/services/game_events.h"
#include "game/services/sound_player.h"
#include "game/services/sounds.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Audio::AddSound;
using engine::AudioBus;

/// Writes down what the facade asks of the device.
struct FakeDevice : engine::AudioBackend {
    // Decides what Open returns. Passing false to the constructor gives a device that fails to
    // open, which the silent-play tests need.
    bool openOk = true;
    std::vector<std::string>* calls;
    explicit FakeDevice(std::vector<std::string>* c, bool ok = true) : openOk(ok), calls(c) {}
    bool Open(std::string& error) override {
        // The message is written whether or not opening succeeds, so only the return value tells
        // the two apart. It ends up in the log in brackets when openOk is false.
        error = "no device here";
        return openOk;
    }
    void Close() override { calls->push_back("close"); }
    std::string Describe() const override { return "fake"; }
    void Load(int id, const std::vector<int16_t>& pcm) override {
        calls->push_back("load " + std::to_string(id) + " " + std::to_string(pcm.size()));
    }
    void PlayOnce(int id, float v) override {
        // std::to_string prints a float with six decimals, so volume 1 is recorded as "play 0
        // 1.000000". The expectations compare these strings exactly, which makes any change of
        // volume visible.
        calls->push_back("play " + std::to_string(id) + " " + std::to_string(v));
    }
    void SetLoop(int id, float v) override {
        calls->push_back("loop " + std::to_string(id) + " " + std::to_string(v));
    }
    void SetTone(float hz, float v) override {
        // The pitch is cut to whole hertz before it is recorded, so 50.9 and 50 both read "tone
        // 50". Volumes keep their six decimals.
        calls->push_back("tone " + std::to_string(static_cast<int>(hz)) + " " + std::to_string(v));
    }
    void SetPaused(bool p) override { calls->push_back(p ? "pause" : "resume"); }
};

/// A device that notes the thread it was opened on.
struct ThreadNotingDevice : FakeDevice {
    // Points at a variable of the test. Open writes it on whichever thread runs it, so the test
    // reads it only after Finish has returned.
    std::thread::id* openedOn;
    ThreadNotingDevice(std::vector<std::string>* c, std::thread::id* on) : FakeDevice(c), openedOn(on) {}
    bool Open(std::string& error) override {
        *openedOn = std::this_thread::get_id();
        return FakeDevice::Open(error);
    }
};

// The audio module is shared by the whole process, so it is reset on both sides of each test. The
// devices hold a raw pointer to calls, and TearDown runs before the fixture's members are
// destroyed, so a call recorded during that last reset still has a vector to land in.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Audio::Reset(); }
    void TearDown() override { engine::Audio::Reset(); }
    // 0.01 s at 44100 samples a second is 441 samples, the size seen in "load 0 441".
    engine::Wave Beep() { return engine::Synth::Render({engine::Shape::Sine, 0.01f, 440}); }
    std::vector<std::string> calls;
};

TEST_F(AudioTest, NoDeviceIsOneLogLineAndSilence) {
    testing_support::TestWorld w;  // captures the log
    AddSound("beep", Beep());
    EXPECT_FALSE(engine::Audio::Open(std::make_unique<FakeDevice>(&calls, false)));
    EXPECT_FALSE(engine::Audio::IsOpen());
    engine::Audio::Play("beep");
    engine::Audio::SetLoop("beep", 1);
    EXPECT_TRUE(calls.empty());
    int lines = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. A second audio line of any
    // wording, for example one from Play or SetLoop, would make the sum 2 and fail the test.
    for (const std::string& l : w.log()) lines += l.find("audio:") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(w.LogContains("audio: no audio device (no device here); playing silently"));
}

TEST_F(AudioTest, EffectsLoopsBusesAndPauseReachTheDevice) {
    testing_support::TestWorld w;
    AddSound("beep", Beep());
    AddSound("song", Beep(), AudioBus::Music);
    // The level has to be remembered without a device. It comes out as "loop 1 0.500000" during
    // Open, after both loads, because a loop can only be set on a sound the device already has.
    engine::Audio::SetLoop("song", 0.5f);  // asked before the device is open
    ASSERT_TRUE(engine::Audio::Open(std::make_unique<FakeDevice>(&calls)));
    EXPECT_TRUE(w.LogContains("audio: mixer opened (fake)"));
    // Ids follow the order of AddSound: beep is 0 and song is 1. Opening sends the loads, then the
    // loop that was asked for, then a silent engine tone.
    const std::vector<std::string> opened = {"load 0 441", "load 1 441", "loop 1 0.500000",
                                             "tone 0 0.000000"};
    EXPECT_EQ(calls, opened);
    calls.clear();

    engine::Audio::Play("beep", 2);  // clamped
    engine::Audio::SetLoop("song", 0.5f);  // unchanged: nothing sent
    // Switching the bus off sends volume 0 but keeps the wanted level, so switching it on again
    // sends 0.5 without a new SetLoop.
    engine::Audio::SetBusOn(AudioBus::Music, false);
    engine::Audio::SetBusOn(AudioBus::Music, true);
    // Beep was added without a bus and reacts here, so it is on the effects bus. It gets "loop 0
    // 0.000000" although it was never looped, and the engine tone is silenced along with it.
    engine::Audio::SetBusOn(AudioBus::Effects, false);
    engine::Audio::Play("beep");  // effects off
    // With effects off the pitch still goes out, but at volume 0: "tone 80 0.000000". The 0.3 is
    // held back until the bus returns, when "tone 80 0.300000" follows.
    engine::Audio::SetEngineNote(80, 0.3f);
    engine::Audio::SetBusOn(AudioBus::Effects, true);
    engine::Audio::SetPaused(true);
    engine::Audio::Play("beep");  // paused
    engine::Audio::SetLoop("song", 0.25f);  // waits for the resume
    // Resuming sends the loop level that changed during the pause, 0.25, and repeats the engine
    // tone. The beep played while paused is dropped, not queued, so no "play" follows "resume".
    engine::Audio::SetPaused(false);
    engine::Audio::Play("nothing");
    engine::Audio::Play("nothing");
    const std::vector<std::string> want = {
        "play 0 1.000000", "loop 1 0.000000", "loop 1 0.500000", "loop 0 0.000000",
        "tone 0 0.000000", "tone 80 0.000000", "loop 0 0.000000", "tone 80 0.300000",
        "pause", "resume", "loop 1 0.250000", "tone 80 0.300000"};
    EXPECT_EQ(calls, want);
    int warnings = 0;
    for (const std::string& l : w.log()) warnings += l.find("no sound named \"nothing\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// Sounds made and the device opened on a worker: the audio module gets them at the hand-over,
// once, logged as Open logs; a start never handed over closes its device.
TEST_F(AudioTest, StartOffTheMainThreadHandsOverOnce) {
    testing_support::TestWorld w;
    std::thread::id openedOn;
    engine::AudioStart start;
    start.Begin([this] { return std::vector<engine::SoundDef>{{"beep", Beep()}}; },
                std::make_unique<ThreadNotingDevice>(&calls, &openedOn));
    EXPECT_TRUE(start.pending());
    // Holds whether or not the worker has already finished, because sounds are registered by
    // Finish and not by the worker.
    EXPECT_FALSE(engine::Audio::HasSound("beep"));
    ASSERT_TRUE(start.Finish(true));
    EXPECT_FALSE(start.Finish(true));
    EXPECT_NE(openedOn, std::this_thread::get_id());
    EXPECT_TRUE(engine::Audio::IsOpen());
    EXPECT_TRUE(engine::Audio::HasSound("beep"));
    EXPECT_TRUE(w.LogContains("audio: mixer opened (fake)"));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "load 0 441");
    // Clears the module and then the list, so that the final comparison sees only what the two
    // blocks below cause.
    engine::Audio::Reset();
    calls.clear();
    {
        engine::AudioStart failing;
        failing.Begin(nullptr, std::make_unique<FakeDevice>(&calls, false));
        // True means that the start was handed over, not that a device opened. The device failed
        // here, and the next line finds the module closed.
        ASSERT_TRUE(failing.Finish(true));
        EXPECT_FALSE(engine::Audio::IsOpen());
        EXPECT_TRUE(w.LogContains("audio: no audio device (no device here); playing silently"));
    }
    {
        engine::AudioStart dropped;
        // Finish is never called, so the destructor at the closing brace has to close the device.
        // That is the single "close" expected below, which also shows that the failed device above
        // was not closed.
        dropped.Begin(nullptr, std::make_unique<FakeDevice>(&calls));
    }
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

// The real mixer on SDL's dummy driver: opens, plays every kind of sound, closes cleanly. A
// driver that does not exist is the "no device" case.
TEST_F(AudioTest, MixerBackendOpensOnTheDummyDriverAndFailsWithoutOne) {
    testing_support::TestWorld w;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may stop being valid after setenv. From here
    // on old is only tested for null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    game::Sounds::Synthesise();
    ASSERT_TRUE(engine::Audio::Open(engine::MakeMixerBackend()));
    EXPECT_TRUE(w.LogContains("driver dummy"));
    game::Sounds::StartAmbience();
    game::Sounds::Play(game::Sounds::Effect::Win);
    engine::Audio::SetEngineNote(70, 0.4f);
    engine::Audio::SetPaused(true);
    engine::Audio::SetPaused(false);
    engine::Audio::SetEngineNote(70, 0);
    // The first device is closed before the driver name changes, so the next Open has to start
    // from nothing and meet the missing driver.
    engine::Audio::Close();
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(engine::Audio::Open(engine::MakeMixerBackend()));
    EXPECT_TRUE(w.LogContains("playing silently"));
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, SynthesisedVoicesHaveTheirLengthAndStayInRange) {
    using engine::Shape;
    struct Case {
        engine::Voice v;
        size_t samples;
    };
    // The expected count is the length in seconds times 44100: 0.1 s gives 4410 and 0.05 s gives
    // 2205. A negative length gives an empty wave, so the sample loop below does not run for it.
    const Case cases[] = {
        {{Shape::Sine, 0.5f, 440, 0, 0.5f}, 22050},
        {{Shape::Square, 0.1f, 100, 1000, 0.9f}, 4410},
        {{Shape::Saw, 0.2f, 0, -5, 1}, 8820},  // nonsense pitches are clamped, not NaN
        {{Shape::Noise, 0.05f, 1, 0, 0.3f, 0, 0, 0, 0, 300}, 2205},
        {{Shape::Triangle, -1, 440}, 0},
        {{Shape::Sine, 0.01f, 440, 0, 1, 0, 0, 5, 0.5f}, 441},
    };
    for (const Case& c : cases) {
        const engine::Wave w = engine::Synth::Render(c.v);
        EXPECT_EQ(w.samples.size(), c.samples);
        for (float s : w.samples) {
            // ASSERT leaves the test at the first bad sample instead of reporting thousands of
            // them. The 1e-5 allows for rounding at full gain.
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::abs(s), c.v.gain + 1e-5f);
        }
    }
    // A loop's end flows into its start.
    engine::Wave loop = engine::Synth::Render({Shape::Sine, 1.0f, 110, 0, 1, 0, 0});
    engine::Synth::MakeLoop(loop, 0.1f);
    // The 0.1 s blend uses up 4410 of the 44100 samples, so the loop is shorter than the wave it
    // was made from: 39690 samples.
    EXPECT_EQ(loop.samples.size(), 44100u - 4410u);
    // Neighbouring samples of a full-scale 110 Hz sine differ by at most about 0.016 (2 pi x 110 /
    // 44100), so 0.05 passes a smooth join and catches an audible jump.
    EXPECT_LT(std::abs(loop.samples.back() - loop.samples.front()), 0.05f);
    // Values beyond full scale are clamped evenly to 32767 and -32767, and NaN becomes silence.
    const auto pcm = engine::Synth::ToPcm16({{2.0f, -2.0f, NAN}});
    EXPECT_EQ(pcm, (std::vector<int16_t>{32767, -32767, 0}));
}

TEST_F(AudioTest, EveryGameEffectHasASound) {
    game::Sounds::Synthesise();
    using E = game::Sounds::Effect;
    for (E e : {E::CollectPlastic, E::CollectMetal, E::FullLoad, E::SellPlastic, E::SellMetal,
                E::SellLogs, E::SellOil, E::CoinLanded, E::TruckLeaves, E::Upgrade, E::ShipChange,
                E::Win})
        EXPECT_TRUE(engine::Audio::HasSound(game::Sounds::Name(e))) << game::Sounds::Name(e);
    for (const char* loop : {"water", "music", "pumping", "sawing"})
        EXPECT_TRUE(engine::Audio::HasSound(loop)) << loop;
}

// The full-load cue plays once as the hold fills; the pump runs while oil comes aboard and
// stops shortly after.
TEST_F(AudioTest, ShipCuesFollowTheCargo) {
    testing_support::TestWorld w;
    game::Sounds::Synthesise();
    ASSERT_TRUE(engine::Audio::Open(std::make_unique<FakeDevice>(&calls)));
    auto count = [&](const std::string& what) {
        int n = 0;
        for (const std::string& c : calls) n += c == what;
        return n;
    };
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [{"name": "Boat", "components": [{"type": "ShipManager"}]}]})"));
    auto* ships = w.Get<game::ShipManager>("Boat");
    ASSERT_NE(ships, nullptr);
    calls.clear();
    const std::string full = "play 2 1.000000";  // "fullLoad" is the third sound
    constexpr float kDt = 0.02f;
    // FollowShip remembers the last state between calls. This first call sets "not full", so the
    // next one is a change and plays the cue, while the third sees no change and stays quiet.
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, false, kDt);
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, true, kDt);
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, true, kDt);
    EXPECT_EQ(count(full), 1);
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, false, kDt);
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, true, kDt);
    EXPECT_EQ(count(full), 2);

    ships->currentOil = 3;
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, false, kDt);
    EXPECT_EQ(count("loop 12 0.500000"), 1);  // "pumping"
    // The amount stays at 3, so no oil came aboard in this step. One step of 0.8 s stands in for
    // forty of kDt and outlasts the time the pump keeps running.
    game::Sounds::FollowShip(ships->currentOil, ships->currentSaw, false, 0.8f);  // past the hold
    EXPECT_EQ(count("loop 12 0.000000"), 1);
}

// Gameplay writes game events; the sound player plays each one's cue in its late step, and
// nothing is kept for it while the sounds are off.
TEST_F(AudioTest, ThePlayerPlaysTheCueOfEachGameEvent) {
    testing_support::TestWorld w;
    game::Sounds::Synthesise();
    ASSERT_TRUE(engine::Audio::Open(std::make_unique<FakeDevice>(&calls)));
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [{"name": "Piece"}]})"));
    engine::Object& piece = *w.Find("Piece");
    using E = game::Sounds::Effect;
    using Trash = game::GameEvents::Trash;
    namespace Ev = game::GameEvent;
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing. Events that
        // belong to an object use the piece, and the others ignore it.
        void (*write)(engine::Object&);
        E cue;
    } cases[] = {
        {[](engine::Object& o) { Ev::Collected(o, Trash::Plastic); }, E::CollectPlastic},
        {[](engine::Object& o) { Ev::Collected(o, Trash::Metal); }, E::CollectMetal},
        {[](engine::Object&) { Ev::Sold(E::SellOil); }, E::SellOil},
        {[](engine::Object&) { Ev::CoinsPaid(); }, E::CoinLanded},
        {[](engine::Object& o) { Ev::TruckLeaving(o); }, E::TruckLeaves},
        {[](engine::Object&) { Ev::Upgraded(); }, E::Upgrade},
        {[](engine::Object&) { Ev::ShipChanged(); }, E::ShipChange},
        {[](engine::Object&) { Ev::WreckBroken(); }, E::WreckBroken},
        {[](engine::Object&) { Ev::Won(); }, E::Win},
        {[](engine::Object&) { Ev::Load(0, 0, true); }, E::FullLoad},
    };
    auto plays = [&](E cue) {
        // A cue missing from the bank leaves -1, which matches no recorded call. The count is then
        // 0 and the "exactly once" check fails.
        int id = -1;
        const auto bank = game::Sounds::Bank();
        for (size_t i = 0; i < bank.size(); ++i)
            if (bank[i].name == game::Sounds::Name(cue)) id = static_cast<int>(i);
        // The position in the bank serves as the device id. The trailing space keeps "play 1 "
        // from matching "play 12 ...", and the volume is left out of the comparison.
        const std::string play = "play " + std::to_string(id) + " ";
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(play, 0) == 0;
        return n;
    };
    // These events are written while the player is off. Had they been kept, they would play in the
    // first step after SetEnabled and break the counts of the second loop.
    for (const Case& c : cases) {
        calls.clear();
        c.write(piece);
        w.Step();
        EXPECT_EQ(plays(c.cue), 0) << game::Sounds::Name(c.cue) << " while off";
    }
    game::SoundPlayer::SetEnabled(true);
    ASSERT_NE(game::SoundPlayer::Get(), nullptr);
    for (const Case& c : cases) {
        calls.clear();
        c.write(piece);
        EXPECT_EQ(plays(c.cue), 0) << game::Sounds::Name(c.cue) << " before the late step";
        w.Step();
        EXPECT_EQ(plays(c.cue), 1) << game::Sounds::Name(c.cue);
    }
    // The engine note follows the boat's steps and falls silent when the boat goes.
    calls.clear();
    // Both events fall into one step and are handled in the order written: a tone for the moving
    // boat, then the silent one. The size is asserted before calls is indexed.
    Ev::BoatSpeed(1);
    Ev::BoatGone();
    w.Step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0], "tone 50 0.000000");
    EXPECT_EQ(calls[1], "tone 50 0.000000");
}

}  // namespace
