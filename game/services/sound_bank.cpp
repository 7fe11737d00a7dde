// Every sound of the game, made from oscillators and noise at start-up. Short effects are a
// few voices each; the music loop is an eight-bar tune on a fixed chord progression.
#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "game/services/sounds.h"

namespace game::Sounds {

namespace {
using engine::AudioBus;
using engine::Shape;
using engine::Voice;
using engine::Wave;
namespace Synth = engine::Synth;

Wave Notes(std::initializer_list<int> notes, float step, Shape shape, float length, float gain) {
    Wave w;
    float at = 0;
    for (int n : notes) {
        Voice v{shape, length, Synth::NoteHz(n), 0, gain, 0.004f, length * 0.8f};
        Synth::MixInto(w, Synth::Render(v), at);
        at += step;
    }
    return w;
}

Wave Blip(float hz, float hzEnd, float seconds, Shape shape, float gain) {
    return Synth::Render({shape, seconds, hz, hzEnd, gain, 0.003f, seconds * 0.7f});
}

Wave Finish(Wave w, float peak = 0.8f) {
    Synth::Normalize(w, peak);
    Synth::Fade(w, 0.004f);
    return w;
}

// A bubbly rising pop: plastic drawn onto the deck.
Wave CollectPlastic() {
    Wave w = Blip(520, 980, 0.09f, Shape::Sine, 0.8f);
    Synth::MixInto(w, Blip(760, 1400, 0.06f, Shape::Triangle, 0.3f), 0.03f);
    return Finish(w, 0.6f);
}

// A metallic clank: a few inharmonic partials over a noise tick.
Wave CollectMetal() {
    Wave w = Synth::Render({Shape::Noise, 0.03f, 1, 0, 0.5f, 0.001f, 0.025f, 0, 0, 3000});
    for (float hz : {523.0f, 1410.0f, 2270.0f})
        Synth::MixInto(w, Synth::Render({Shape::Sine, 0.35f, hz, hz * 0.98f, 0.3f, 0.001f, 0.34f}));
    return Finish(w, 0.6f);
}

// Two low buzzes: the hold is full.
Wave FullLoad() {
    Wave w = Blip(220, 200, 0.16f, Shape::Square, 0.4f);
    Synth::MixInto(w, Blip(165, 150, 0.22f, Shape::Square, 0.4f), 0.18f);
    Synth::LowPass(w, 1800);
    return Finish(w, 0.55f);
}

// Sales: a whoosh of cargo leaving, coloured per kind.
Wave Sale(float low, float high, Shape tone, float noiseCut) {
    Wave w = Synth::Render({Shape::Noise, 0.45f, 1, 0, 0.5f, 0.12f, 0.3f, 0, 0, noiseCut});
    Synth::MixInto(w, Synth::Render({tone, 0.4f, low, high, 0.35f, 0.05f, 0.3f}), 0.05f);
    return Finish(w, 0.6f);
}

Wave SellOil() {
    // Glugging: a low tone wobbling fast.
    Wave w = Synth::Render({Shape::Sine, 0.6f, 140, 90, 0.7f, 0.03f, 0.2f, 9, 0.25f});
    return Finish(w, 0.6f);
}

// A bright two-note ding.
Wave Coin() {
    Wave w = Notes({88, 93}, 0.06f, Shape::Sine, 0.18f, 0.5f);
    Synth::MixInto(w, Notes({100, 105}, 0.06f, Shape::Sine, 0.1f, 0.15f));
    return Finish(w, 0.6f);
}

// A short high tick: a flying coin counted into the coin label.
Wave CoinCounted() {
    Wave w = Blip(1900, 2300, 0.035f, Shape::Triangle, 0.45f);
    Synth::MixInto(w, Blip(2800, 3000, 0.02f, Shape::Sine, 0.2f), 0.01f);
    return Finish(w, 0.45f);
}

// Timber giving way: a crunch of low noise with a falling knock under it.
Wave WreckBroken() {
    Wave w = Synth::Render({Shape::Noise, 0.5f, 1, 0, 0.6f, 0.01f, 0.4f, 0, 0, 1200});
    Synth::MixInto(w, Blip(180, 60, 0.35f, Shape::Square, 0.35f));
    Synth::LowPass(w, 3000);
    return Finish(w, 0.7f);
}

// A diesel pulling away: low rumble falling in pitch, filtered noise over it.
Wave TruckLeaves() {
    Wave w = Synth::Render({Shape::Saw, 1.4f, 70, 45, 0.5f, 0.1f, 0.6f, 11, 0.08f, 500});
    Synth::MixInto(w, Synth::Render({Shape::Noise, 1.2f, 1, 0, 0.25f, 0.1f, 0.8f, 0, 0, 700}));
    return Finish(w, 0.65f);
}

// A rising major arpeggio.
Wave Upgrade() {
    Wave w = Notes({72, 76, 79, 84}, 0.07f, Shape::Triangle, 0.22f, 0.5f);
    Synth::MixInto(w, Notes({84, 88, 91, 96}, 0.07f, Shape::Sine, 0.15f, 0.15f));
    return Finish(w, 0.7f);
}

// A swoop and a chord: the boat becomes another ship.
Wave ShipChange() {
    Wave w = Synth::Render({Shape::Noise, 0.35f, 1, 0, 0.4f, 0.15f, 0.2f, 0, 0, 2500});
    Synth::MixInto(w, Blip(300, 900, 0.3f, Shape::Sine, 0.4f));
    Synth::MixInto(w, Notes({67, 71, 74}, 0.0f, Shape::Triangle, 0.4f, 0.3f), 0.25f);
    return Finish(w, 0.7f);
}

// A short fanfare.
Wave Win() {
    Wave w = Notes({72, 76, 79}, 0.12f, Shape::Square, 0.14f, 0.25f);
    Synth::MixInto(w, Notes({84}, 0, Shape::Square, 0.7f, 0.25f), 0.36f);
    Synth::MixInto(w, Notes({72, 76, 79}, 0, Shape::Triangle, 0.8f, 0.3f), 0.36f);
    Synth::LowPass(w, 4000);
    return Finish(w, 0.75f);
}

// Water against the hull: noise through a low pass, swelling slowly.
Wave Water() {
    Wave w = Synth::Render({Shape::Noise, 4.5f, 1, 0, 1, 0, 0, 0, 0, 400});
    Wave swell = Synth::Render({Shape::Sine, 4.5f, 0.45f, 0, 1, 0, 0});
    for (size_t i = 0; i < w.samples.size() && i < swell.samples.size(); ++i)
        w.samples[i] *= 0.65f + 0.35f * swell.samples[i];
    Synth::Normalize(w, 0.5f);
    Synth::MakeLoop(w, 0.5f);
    return w;
}

// Pump: a chugging low pulse. Saw: a buzzing rasp.
Wave Pumping() {
    Wave w;
    for (int i = 0; i < 4; ++i)
        Synth::MixInto(w, Synth::Render({Shape::Square, 0.12f, 85, 70, 0.5f, 0.01f, 0.08f, 0, 0, 600}),
                       0.25f * static_cast<float>(i));
    w.samples.resize(static_cast<size_t>(engine::kAudioRate));
    return Finish(w, 0.5f);
}

Wave Sawing() {
    Wave w = Synth::Render({Shape::Saw, 1.0f, 190, 0, 0.6f, 0, 0, 14, 0.06f, 2600});
    Synth::MixInto(w, Synth::Render({Shape::Noise, 1.0f, 1, 0, 0.25f, 0, 0, 0, 0, 5000}));
    Synth::MakeLoop(w, 0.1f);
    return Finish(w, 0.45f);
}

// Eight bars at 112 beats a minute: I-vi-IV-V twice, bass on the beat, a plucked melody.
Wave Music() {
    constexpr float beat = 60.0f / 112.0f;
    const int roots[8] = {48, 45, 41, 43, 48, 45, 41, 43};
    const int third[8] = {4, 3, 4, 4, 4, 3, 4, 4};
    const int melody[32] = {76, 79, 81, 79, 76, 72, 74, 76, 72, 76, 77, 76, 74, 71, 72, 74,
                            76, 79, 84, 81, 79, 76, 77, 79, 77, 76, 74, 72, 71, 74, 72, 0};
    Wave w = Synth::Silence(32 * beat + 0.5f);
    for (int bar = 0; bar < 8; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * beat;
        const int r = roots[bar];
        for (int b = 0; b < 4; ++b)
            Synth::MixInto(w, Synth::Render({Shape::Triangle, beat * 0.9f, Synth::NoteHz(r - 12 + (b % 2) * 7),
                                             0, 0.35f, 0.005f, beat * 0.5f}),
                           t0 + static_cast<float>(b) * beat);
        for (int n : {r + 12, r + 12 + third[bar], r + 19})
            Synth::MixInto(w, Synth::Render({Shape::Sine, 4 * beat, Synth::NoteHz(n), 0, 0.08f,
                                             0.2f, 1.0f, 5, 0.004f}),
                           t0);
    }
    for (int i = 0; i < 32; ++i) {
        if (melody[i] == 0) continue;
        Synth::MixInto(w, Synth::Render({Shape::Square, beat * 0.8f, Synth::NoteHz(melody[i]), 0,
                                         0.12f, 0.005f, beat * 0.7f, 0, 0, 2200}),
                       static_cast<float>(i) * beat);
    }
    Synth::Normalize(w, 0.6f);
    Synth::MakeLoop(w, 0.5f);
    return w;
}
}  // namespace

std::vector<engine::SoundDef> Bank() {
    return {
        {Name(Effect::CollectPlastic), CollectPlastic()},
        {Name(Effect::CollectMetal), CollectMetal()},
        {Name(Effect::FullLoad), FullLoad()},
        {Name(Effect::SellPlastic), Sale(300, 700, Shape::Triangle, 1800)},
        {Name(Effect::SellMetal), Sale(420, 900, Shape::Square, 3500)},
        {Name(Effect::SellLogs), Sale(160, 320, Shape::Saw, 900)},
        {Name(Effect::SellOil), SellOil()},
        {Name(Effect::CoinLanded), Coin()},
        {Name(Effect::TruckLeaves), TruckLeaves()},
        {Name(Effect::Upgrade), Upgrade()},
        {Name(Effect::ShipChange), ShipChange()},
        {Name(Effect::Win), Win()},
        {"pumping", Pumping()},
        {"sawing", Sawing()},
        {"water", Water(), AudioBus::Effects},
        {"music", Music(), AudioBus::Music},
        // Added after the first set, so the earlier sounds keep their places in the module.
        {Name(Effect::CoinCounted), CoinCounted()},
        {Name(Effect::WreckBroken), WreckBroken()},
    };
}

void Synthesise() {
    for (const engine::SoundDef& s : Bank()) engine::Audio::AddSound(s.name, s.wave, s.bus);
}

}  // namespace game::Sounds
