#pragma once
// Sound made by code: oscillators, noise, envelopes and a few filters that build mono 16-bit
// buffers at the mixer's rate. Every sound of the game is made with these at start-up, so no
// sound file ships.

#include <cstdint>
#include <vector>

namespace engine {

/// Samples per second of every synthesised buffer and of the mixer.
constexpr int kAudioRate = 44100;

/// Mono samples, -1..1 while being built.
struct Wave {
    std::vector<float> samples;
    float seconds() const { return static_cast<float>(samples.size()) / kAudioRate; }
};

enum class Shape { Sine, Square, Saw, Triangle, Noise };

/// One voice: a shape sweeping from `hz` to `hzEnd` (exponentially) with an attack-decay
/// envelope: rises over `attack` seconds, holds, then falls to 0 over `release` seconds.
struct Voice {
    Shape shape = Shape::Sine;
    float seconds = 0.2f;
    float hz = 440;
    float hzEnd = 0;        ///< 0: no sweep.
    float gain = 0.5f;      ///< Peak amplitude, 0..1.
    float attack = 0.005f;  ///< Seconds.
    float release = 0.1f;   ///< Seconds at the end.
    float vibratoHz = 0;    ///< Pitch wobble rate; 0 for none.
    float vibratoDepth = 0; ///< Fraction of the pitch, e.g. 0.02.
    float lowPassHz = 0;    ///< One-pole low pass on the voice; 0 for none.
};

namespace Synth {
/// Renders one voice.
Wave Render(const Voice& v);
/// Adds `b` into `a` starting `at` seconds in, growing `a` as needed.
void MixInto(Wave& a, const Wave& b, float at = 0);
/// Silence of the given length.
Wave Silence(float seconds);
/// One-pole low pass over the whole wave.
void LowPass(Wave& w, float hz);
/// Scales so the loudest sample has magnitude `peak` (a silent wave stays silent).
void Normalize(Wave& w, float peak);
/// Fades the first and last `seconds` so a loop or a cut has no click.
void Fade(Wave& w, float seconds);
/// Cross-fades the tail into the head so the wave loops seamlessly; shortens it by `seconds`.
void MakeLoop(Wave& w, float seconds);
/// To signed 16-bit, clipped.
std::vector<int16_t> ToPcm16(const Wave& w);
/// The frequency of a note, 69 = A4 = 440 Hz.
float NoteHz(int midiNote);
}  // namespace Synth

}  // namespace engine
