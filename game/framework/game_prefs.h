#pragma once
// The player's switches that last between runs: sound effects, music and vibration, kept in
// the preferences file (engine::PlayerPrefs, keys "sound", "music", "vibration"; 1 on, 0 off;
// all on by default). Setting one stores it and applies it at once.

namespace game::GamePrefs {

bool SoundOn();
bool MusicOn();
bool VibrationOn();
void SetSound(bool on);
void SetMusic(bool on);
void SetVibration(bool on);
/// Applies all three to the audio buses and the vibration service (at start-up).
void Apply();

}  // namespace game::GamePrefs
