/*
 * Keeps the sounds, loop volumes, switches and engine note the game asked for in one shared State,
 * and forwards them to a backend when one is attached. Setters record the request first, then
 * ApplyLoop and ApplyTone work out what the device should hear from the bus switches and the pause
 * flag. Because requests outlive the device, Attach can load and restart everything that was asked
 * for before it opened.
 */
#include "engine/audio/audio.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine::Audio {

namespace {
struct Entry {
    std::string name;
    std::vector<int16_t> pcm;
    AudioBus bus = AudioBus::Effects;
    float loopVolume = 0;  // asked for; what plays also depends on the bus
    bool warned = false;
};

// About 2 MB with the game's sounds, most of it the music loop.
struct State {
    std::unique_ptr<AudioBackend> backend;
    std::vector<Entry> sounds;
    // Index 0 is Effects, 1 is Music.
    bool busOn[2] = {true, true};
    bool paused = false;
    float toneHz = 0, toneVolume = 0;
    std::vector<std::string> unknown;  // names already warned about
};

State& S() {
    static State state;
    return state;
}

// NaN and both infinities become 0, so a bad volume is silent, and the equality checks in the
// setters never meet a NaN, which would differ from itself on every call.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The index found is also the backend's id for the sound. Entries are only appended or replaced in
// place, so an id holds until Reset.
int Find(const std::string& name) {
    auto& v = S().sounds;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].name == name) return static_cast<int>(i);
    return -1;
}

bool On(AudioBus bus) { return S().busOn[bus == AudioBus::Music ? 1 : 0]; }

// Only an open device reports names it lacks: headless runs load no sounds at all.
void WarnUnknown(const std::string& name) {
    if (!S().backend) return;
    auto& u = S().unknown;
    if (std::find(u.begin(), u.end(), name) != u.end()) return;
    u.push_back(name);
    Log::Warning("audio: no sound named \"" + name + "\"");
}

// While paused nothing new starts; resuming sends what was asked for meanwhile.
void ApplyLoop(int id) {
    State& s = S();
    if (!s.backend || s.paused) return;
    const Entry& e = s.sounds[static_cast<size_t>(id)];
    // A switched-off bus sends 0 but leaves loopVolume alone: a music loop at 0.6 goes silent, and
    // switching Music on sends 0.6 again.
    s.backend->SetLoop(id, On(e.bus) ? e.loopVolume : 0);
}

void ApplyTone() {
    State& s = S();
    if (s.backend && !s.paused) s.backend->SetTone(s.toneHz, On(AudioBus::Effects) ? s.toneVolume : 0);
}
}  // namespace

bool Open(std::unique_ptr<AudioBackend> backend) {
    Close();
    if (!backend) return false;
    std::string error;
    const bool opened = backend->Open(error);
    // A backend that failed to open is not passed on; it is destroyed when this function returns.
    return Attach(opened ? std::move(backend) : nullptr, error);
}

bool Attach(std::unique_ptr<AudioBackend> opened, const std::string& whyNone) {
    Close();
    if (!opened) {
        Log::Info("audio: no audio device (" + whyNone + "); playing silently");
        return false;
    }
    State& s = S();
    s.backend = std::move(opened);
    Log::Info("audio: mixer opened (" + s.backend->Describe() + ")");
    for (size_t i = 0; i < s.sounds.size(); ++i) {
        // Load must come before ApplyLoop, which refers to the sound by id alone.
        s.backend->Load(static_cast<int>(i), s.sounds[i].pcm);
        if (s.sounds[i].loopVolume > 0) ApplyLoop(static_cast<int>(i));
    }
    ApplyTone();
    return true;
}

// Drops only the device; sounds and requested volumes stay for the next Attach.
void Close() {
    State& s = S();
    if (!s.backend) return;
    s.backend->Close();
    s.backend.reset();
}

bool IsOpen() { return S().backend != nullptr; }

void AddSound(const std::string& name, const Wave& wave, AudioBus bus) {
    State& s = S();
    int id = Find(name);
    if (id < 0) {
        s.sounds.push_back({name, {}, bus, 0, false});
        id = static_cast<int>(s.sounds.size()) - 1;
    }
    Entry& e = s.sounds[static_cast<size_t>(id)];
    e.pcm = Synth::ToPcm16(wave);
    e.bus = bus;
    if (s.backend) {
        s.backend->Load(id, e.pcm);
        // A replaced sound keeps its loopVolume, so its loop is sent again with the new samples
        // and bus.
        ApplyLoop(id);
    }
}

bool HasSound(const std::string& name) { return Find(name) >= 0; }

void Play(const std::string& name, float volume) {
    State& s = S();
    const int id = Find(name);
    if (id < 0) return WarnUnknown(name);
    if (!s.backend || s.paused || !On(s.sounds[static_cast<size_t>(id)].bus)) return;
    s.backend->PlayOnce(id, Clamp01(volume));
}

void SetLoop(const std::string& name, float volume) {
    const int id = Find(name);
    if (id < 0) return WarnUnknown(name);
    Entry& e = S().sounds[static_cast<size_t>(id)];
    volume = Clamp01(volume);
    // Called every frame: only changes reach the device.
    if (volume == e.loopVolume) return;
    e.loopVolume = volume;
    ApplyLoop(id);
}

void SetEngineNote(float hz, float volume) {
    State& s = S();
    // 5000 Hz becomes 2000; a non-finite pitch becomes 20.
    hz = std::isfinite(hz) ? std::clamp(hz, 20.0f, 2000.0f) : 20.0f;
    volume = Clamp01(volume);
    if (hz == s.toneHz && volume == s.toneVolume) return;
    s.toneHz = hz;
    s.toneVolume = volume;
    ApplyTone();
}

void SetBusOn(AudioBus bus, bool on) {
    State& s = S();
    bool& flag = s.busOn[bus == AudioBus::Music ? 1 : 0];
    if (flag == on) return;
    flag = on;
    for (size_t i = 0; i < s.sounds.size(); ++i)
        if (s.sounds[i].bus == bus) ApplyLoop(static_cast<int>(i));
    if (bus == AudioBus::Effects) ApplyTone();
}

bool IsBusOn(AudioBus bus) { return On(bus); }

void SetPaused(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    // Set before the calls below, since ApplyLoop and ApplyTone do nothing while it is true.
    s.paused = paused;
    if (!s.backend) return;
    s.backend->SetPaused(paused);
    if (paused) return;
    for (size_t i = 0; i < s.sounds.size(); ++i)
        if (s.sounds[i].loopVolume > 0) ApplyLoop(static_cast<int>(i));
    ApplyTone();
}

bool IsPaused() { return S().paused; }

void Reset() {
    // Close comes first so the backend's own Close runs before the assignment discards the state.
    Close();
    S() = State{};
}

}  // namespace engine::Audio
