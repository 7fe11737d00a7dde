#pragma once
// Sound for the game: named effects played once, named loops (ambience, music, tool noises)
// whose volume is set each frame, and an engine note whose pitch follows the boat. Sounds
// are synthesised buffers handed in at start-up. All calls are cheap no-ops until Open
// succeeds, so headless runs and tests never touch an audio device.
//
// The device side is an AudioBackend: SDL2_mixer on desktop (audio_backend_mixer.cpp),
// anything else (a browser, a test's recorder) behind the same interface.

#include "engine/audio/synth.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Effects and music can be switched off separately (the player's settings).
enum class AudioBus { Effects, Music };

/// A sound made ahead of time, for Audio::AddSound.
struct SoundDef {
    std::string name;
    Wave wave;
    AudioBus bus = AudioBus::Effects;
};

/// What a device must do. Calls come from the main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Opens the device; false with a reason when there is none.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() = 0;
    /// A short description for the log ("SDL2_mixer 2.6.2, 44100 Hz, 2 channels").
    virtual std::string Describe() const = 0;
    /// Keeps a sound under `id` (0, 1, 2... in the order added).
    virtual void Load(int id, const std::vector<int16_t>& mono) = 0;
    /// Plays sound `id` once at `volume` 0..1.
    virtual void PlayOnce(int id, float volume) = 0;
    /// Starts (volume > 0), changes or stops (0) the loop of sound `id`.
    virtual void SetLoop(int id, float volume) = 0;
    /// The engine note: a tone at `hz` with `volume` 0..1 (0 is silent).
    virtual void SetTone(float hz, float volume) = 0;
    /// Pauses everything that plays (the game lost focus) or resumes it.
    virtual void SetPaused(bool paused) = 0;
};

/// The backend on SDL2_mixer.
std::unique_ptr<AudioBackend> MakeMixerBackend();

namespace Audio {
/// Opens `backend`. On failure logs one line ("audio: no audio device (...); playing
/// silently") and stays closed; on success logs "audio: mixer opened (...)". Sounds added
/// before are loaded into the device.
bool Open(std::unique_ptr<AudioBackend> backend);
/// Takes a backend already opened (null: none, with the reason in `whyNone`), logging and
/// loading as Open does (see audio_start.h).
bool Attach(std::unique_ptr<AudioBackend> opened, const std::string& whyNone);
void Close();
bool IsOpen();
/// Adds a sound by name (kept for the run); a second sound of the same name replaces it.
void AddSound(const std::string& name, const Wave& wave, AudioBus bus = AudioBus::Effects);
bool HasSound(const std::string& name);
/// Plays an effect once; while the device is open an unknown name logs a warning once.
void Play(const std::string& name, float volume = 1);
/// Sets a loop's volume 0..1; 0 stops it. Loops keep playing until set to 0.
void SetLoop(const std::string& name, float volume);
/// The engine note, following the boat: pitch and volume.
void SetEngineNote(float hz, float volume);
/// Switches a bus on or off; loops on a bus that is off fall silent and come back on.
void SetBusOn(AudioBus bus, bool on);
bool IsBusOn(AudioBus bus);
/// Pauses all sound (focus lost) or resumes it.
void SetPaused(bool paused);
bool IsPaused();
/// Forgets every sound and switch (tests; closes first).
void Reset();
}  // namespace Audio

}  // namespace engine
