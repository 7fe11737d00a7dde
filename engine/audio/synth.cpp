/*
 * Turns voice descriptions into float sample buffers, then mixes, filters, shapes and converts
 * them. Render makes a fresh wave, the in-place functions rework it in the order the caller picks,
 * and ToPcm16 belongs last because it clips and rounds. Buffer lengths and offsets given in
 * seconds go through Count and share its handling of bad or very long input. No state outlives a
 * call, so noise restarts from the same seed for each voice.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::Synth {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Noise from a fixed-seed generator: the same sounds every run, independent of the game's
// random numbers.
struct Lcg {
    uint32_t state = 0x2545F491u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The shift keeps the top 24 bits, which a float holds exactly. Dividing by 2^23 gives 0
        // up to just under 2, so the result runs from -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float ShapeAt(Shape s, float phase, Lcg& noise) {
    switch (s) {
        case Shape::Sine: return std::sin(kTau * phase);
        case Shape::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Shape::Saw: return 2 * phase - 1;
        case Shape::Triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        case Shape::Noise: return noise.Next();
    }
    return 0;
}

size_t Count(float seconds) {
    // Negated so that NaN gives 0 too; casting NaN to size_t would be undefined.
    if (!(seconds > 0)) return 0;
    return static_cast<size_t>(std::min(seconds, 600.0f) * kAudioRate);
}
}  // namespace

Wave Render(const Voice& v) {
    Wave w;
    const size_t n = Count(v.seconds);
    w.samples.resize(n);
    Lcg noise;
    double phase = 0;
    const float hzStart = std::clamp(v.hz, 1.0f, 20000.0f);
    const float hzEnd = v.hzEnd > 0 ? std::clamp(v.hzEnd, 1.0f, 20000.0f) : hzStart;
    const float lp = v.lowPassHz > 0 ? 1 - std::exp(-kTau * v.lowPassHz / kAudioRate) : 1;
    float filtered = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kAudioRate;
        const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        // Interpolates the ratio rather than the difference: a sweep from 200 to 800 Hz is at 400
        // Hz halfway. The clamps above keep the divisor at 1 or more.
        float hz = hzStart * std::pow(hzEnd / hzStart, u);
        if (v.vibratoHz > 0) hz *= 1 + v.vibratoDepth * std::sin(kTau * v.vibratoHz * t);
        float env = 1;
        if (v.attack > 0 && t < v.attack) env = t / v.attack;
        const float left = v.seconds - t;
        if (v.release > 0 && left < v.release) env = std::min(env, std::max(0.0f, left / v.release));
        const float s = ShapeAt(v.shape, static_cast<float>(phase), noise);
        filtered += lp * (s - filtered);
        w.samples[i] = filtered * env * v.gain;
        phase += hz / kAudioRate;
        // Keeps the phase within one cycle, as ShapeAt expects. Accumulating it, instead of
        // computing it from t, keeps the waveform continuous while hz changes.
        phase -= std::floor(phase);
    }
    return w;
}

void MixInto(Wave& a, const Wave& b, float at) {
    const size_t start = Count(at);
    if (a.samples.size() < start + b.samples.size()) a.samples.resize(start + b.samples.size());
    for (size_t i = 0; i < b.samples.size(); ++i) a.samples[start + i] += b.samples[i];
}

Wave Silence(float seconds) {
    Wave w;
    w.samples.resize(Count(seconds));
    return w;
}

void LowPass(Wave& w, float hz) {
    if (!(hz > 0)) return;
    const float k = 1 - std::exp(-kTau * hz / kAudioRate);
    float y = 0;
    for (float& s : w.samples) s = y += k * (s - y);
}

void Normalize(Wave& w, float peak) {
    float most = 0;
    for (float s : w.samples) most = std::max(most, std::abs(s));
    if (!(most > 0)) return;
    for (float& s : w.samples) s *= peak / most;
}

void Fade(Wave& w, float seconds) {
    const size_t n = std::min(Count(seconds), w.samples.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        w.samples[i] *= g;
        w.samples[w.samples.size() - 1 - i] *= g;
    }
}

void MakeLoop(Wave& w, float seconds) {
    const size_t n = std::min(Count(seconds), w.samples.size() / 2);
    if (n == 0) return;
    const size_t keep = w.samples.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        // With 10 samples and n = 4, keep is 6: sample 0 becomes old sample 6, the natural
        // successor of old sample 5, which is now the last.
        w.samples[i] = w.samples[i] * g + w.samples[keep + i] * (1 - g);
    }
    w.samples.resize(keep);
}

std::vector<int16_t> ToPcm16(const Wave& w) {
    std::vector<int16_t> out(w.samples.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // NaN and infinities become silence, since clamping would let NaN through to the integer
        // conversion.
        const float s = std::isfinite(w.samples[i]) ? std::clamp(w.samples[i], -1.0f, 1.0f) : 0.0f;
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

float NoteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace engine::Synth
