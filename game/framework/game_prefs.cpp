/*
 * Stores three on/off switches as preference integers and mirrors each into the audio bus or
 * vibration flag that acts on it. Setters write and apply in one step, while Apply pushes the
 * stored values out without writing.
 */
#include "game/framework/game_prefs.h"

#include "engine/audio/audio.h"
#include "engine/platform/player_prefs.h"
#include "game/services/vibration.h"

namespace game::GamePrefs {

namespace {
// A missing key reads as 1, so a switch is on until it is stored as 0; other numbers count as on.
bool Get(const char* key) { return engine::PlayerPrefs::GetInt(key, 1) != 0; }
}  // namespace

bool SoundOn() { return Get("sound"); }
bool MusicOn() { return Get("music"); }
bool VibrationOn() { return Get("vibration"); }

void SetSound(bool on) {
    engine::PlayerPrefs::SetInt("sound", on ? 1 : 0);
    engine::Audio::SetBusOn(engine::AudioBus::Effects, on);
}

void SetMusic(bool on) {
    engine::PlayerPrefs::SetInt("music", on ? 1 : 0);
    engine::Audio::SetBusOn(engine::AudioBus::Music, on);
}

void SetVibration(bool on) {
    engine::PlayerPrefs::SetInt("vibration", on ? 1 : 0);
    Vibration::canVibrate = on;
}

void Apply() {
    engine::Audio::SetBusOn(engine::AudioBus::Effects, SoundOn());
    engine::Audio::SetBusOn(engine::AudioBus::Music, MusicOn());
    Vibration::canVibrate = VibrationOn();
}

}  // namespace game::GamePrefs
