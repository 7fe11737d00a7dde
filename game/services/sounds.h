#pragma once
// The game's sounds: one call per game event (a collect, a sale, a truck leaving...), the
// engine note that follows the boat, tool noises while the pump or saw works, the water
// ambience and the music loop. Every sound is synthesised at start-up (sound_bank.cpp); all
// of it is silent until the audio device is opened, so headless runs are unaffected.
// Gameplay does not call these: it writes game events, and the sound player
// (sound_player.h) reads them in its own late step and calls these.

#include <cstdint>
#include <vector>

namespace engine {
struct SoundDef;
}

namespace game {

namespace Sounds {

enum class Effect {
    CollectPlastic,
    CollectMetal,
    FullLoad,
    SellPlastic,
    SellMetal,
    SellLogs,
    SellOil,
    CoinLanded,
    CoinCounted,
    TruckLeaves,
    Upgrade,
    ShipChange,
    WreckBroken,
    Win,
};

/// Every sound, synthesised (about 0.1 s of work); touches nothing shared, so a worker
/// thread may make it (engine::AudioStart).
std::vector<engine::SoundDef> Bank();
/// Adds Bank() to the audio module; call once.
void Synthesise();
/// Starts the water ambience and the music loop (each plays only while its bus is on).
void StartAmbience();
/// Plays one effect.
void Play(Effect effect);
/// Each physics step of `dt` game seconds: the boat's stick deflection 0..~1.4 while driving,
/// 0 when stopped; a negative value means there is no boat (the engine falls silent).
void SetBoatSpeed(float speed, float dt);
/// Each frame of `dt` game seconds: plays the full-load cue when the cargo becomes full and
/// runs the pump and saw noises while their cargo (`oil`, `logs` on board) grows.
void FollowShip(int32_t oil, int32_t logs, bool full, float dt);

/// The name under which an effect is kept in the audio module ("collectPlastic", ...).
const char* Name(Effect effect);

}  // namespace Sounds
}  // namespace game
