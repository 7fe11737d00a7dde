// The desktop (and Android) sound device on SDL2_mixer. Effects play on the mixer's free
// channels; each loop has a reserved channel; the engine note is a silent looping chunk on its
// own channel whose samples a channel effect replaces with a live oscillator, so its pitch can
// follow the boat without pre-rendered steps.
//
// NOTE: does not support a device that refuses signed 16-bit stereo; SDL converts for us.

#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine {

namespace {
// Channel 0 is the tone's, 1..kMaxLoops the loops', the rest take effects.
constexpr int kToneChannel = 0;
constexpr int kFirstLoopChannel = 1;
constexpr int kMaxLoops = 8;
constexpr int kEffectChannels = 16;

int Volume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override { Close(); }

    bool Open(std::string& error) override {
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                error = std::string("SDL audio: ") + SDL_GetError();
                return false;
            }
            ownsAudio_ = true;
        }
        if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            error = std::string("SDL2_mixer: ") + Mix_GetError();
            if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsAudio_ = false;
            return false;
        }
        open_ = true;
        Mix_AllocateChannels(kFirstLoopChannel + kMaxLoops + kEffectChannels);
        Mix_ReserveChannels(kFirstLoopChannel + kMaxLoops);
        // The tone's chunk is silence; its effect writes the oscillator.
        silence_.assign(static_cast<size_t>(kAudioRate / 10) * 2, 0);
        toneChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                       static_cast<Uint32>(silence_.size() * sizeof(int16_t)));
        return true;
    }

    void Close() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_UnregisterAllEffects(kToneChannel);
        for (Sound& s : sounds_)
            if (s.chunk) Mix_FreeChunk(s.chunk);
        sounds_.clear();
        if (toneChunk_) Mix_FreeChunk(toneChunk_);
        toneChunk_ = nullptr;
        Mix_CloseAudio();
        if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudio_ = false;
        open_ = false;
    }

    std::string Describe() const override {
        int hz = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&hz, &format, &channels);
        const SDL_version* v = Mix_Linked_Version();
        const char* driver = SDL_GetCurrentAudioDriver();
        return "SDL2_mixer " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
               std::to_string(v->patch) + ", " + std::to_string(hz) + " Hz, " +
               std::to_string(channels) + " channels, driver " + (driver ? driver : "none");
    }

    void Load(int id, const std::vector<int16_t>& mono) override {
        if (id < 0) return;
        if (sounds_.size() <= static_cast<size_t>(id)) sounds_.resize(static_cast<size_t>(id) + 1);
        Sound& s = sounds_[static_cast<size_t>(id)];
        if (s.channel >= 0) Mix_HaltChannel(s.channel);
        if (s.chunk) Mix_FreeChunk(s.chunk);
        s.chunk = nullptr;
        s.playing = false;
        s.stereo.resize(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i) s.stereo[2 * i] = s.stereo[2 * i + 1] = mono[i];
        if (s.stereo.empty()) return;
        s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.stereo.data()),
                                    static_cast<Uint32>(s.stereo.size() * sizeof(int16_t)));
    }

    void PlayOnce(int id, float volume) override {
        Sound* s = Get(id);
        if (!s || !s->chunk) return;
        const int channel = Mix_PlayChannel(-1, s->chunk, 0);
        if (channel >= 0) Mix_Volume(channel, Volume(volume));
    }

    void SetLoop(int id, float volume) override {
        Sound* s = Get(id);
        if (!s || !s->chunk) return;
        // Only a loop that plays takes one of the few loop channels.
        if (s->channel < 0 && volume <= 0) return;
        if (s->channel < 0) {
            if (loops_ >= kMaxLoops) return;
            s->channel = kFirstLoopChannel + loops_++;
        }
        if (volume <= 0) {
            if (s->playing) Mix_HaltChannel(s->channel);
            s->playing = false;
            return;
        }
        Mix_Volume(s->channel, Volume(volume));
        if (!s->playing) Mix_PlayChannel(s->channel, s->chunk, -1);
        s->playing = true;
    }

    void SetTone(float hz, float volume) override {
        toneHz_.store(hz);
        if (volume <= 0) {
            if (tonePlaying_) Mix_HaltChannel(kToneChannel);
            tonePlaying_ = false;
            return;
        }
        Mix_Volume(kToneChannel, Volume(volume));
        if (!tonePlaying_ && toneChunk_) {
            // A halted channel loses its effects, so each start registers the oscillator.
            Mix_PlayChannel(kToneChannel, toneChunk_, -1);
            Mix_RegisterEffect(kToneChannel, &MixerBackend::ToneEffect, nullptr, this);
        }
        tonePlaying_ = true;
    }

    void SetPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

private:
    struct Sound {
        std::vector<int16_t> stereo;  // owned here; the chunk points into it
        Mix_Chunk* chunk = nullptr;
        int channel = -1;  // reserved loop channel, once used as a loop
        bool playing = false;
    };

    Sound* Get(int id) {
        if (id < 0 || static_cast<size_t>(id) >= sounds_.size()) return nullptr;
        return &sounds_[static_cast<size_t>(id)];
    }

    // Runs on the audio thread: a low, buzzing engine note (saw with its octave below).
    static void ToneEffect(int, void* stream, int len, void* self) {
        auto* me = static_cast<MixerBackend*>(self);
        auto* out = static_cast<int16_t*>(stream);
        const int frames = len / static_cast<int>(2 * sizeof(int16_t));
        const double step = me->toneHz_.load() / kAudioRate;
        for (int i = 0; i < frames; ++i) {
            me->phase_ += step;
            me->phase_ -= std::floor(me->phase_);
            me->sub_ += step / 2;
            me->sub_ -= std::floor(me->sub_);
            const double saw = 2 * me->phase_ - 1;
            const double sine = std::sin(2 * std::numbers::pi * me->sub_);
            const double s = 0.22 * saw + 0.35 * sine;
            me->lp_ += 0.08 * (s - me->lp_);  // about 560 Hz: a muffled putter
            const auto v = static_cast<int16_t>(std::lround(me->lp_ * 32767.0));
            out[2 * i] = out[2 * i + 1] = v;
        }
    }

    bool open_ = false;
    bool ownsAudio_ = false;
    std::vector<Sound> sounds_;
    int loops_ = 0;
    std::vector<int16_t> silence_;
    Mix_Chunk* toneChunk_ = nullptr;
    bool tonePlaying_ = false;
    std::atomic<float> toneHz_{60};
    // Audio-thread state of the oscillator.
    double phase_ = 0, sub_ = 0, lp_ = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend() { return std::make_unique<MixerBackend>(); }

}  // namespace engine
