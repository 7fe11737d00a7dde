#pragma once
// What the player sees happen on each game event, apart from the event itself: a splash
// and a pop on a collect, the boat's wake, coins flying to the coin label on a sale, puffs
// from the leaving truck and on a ship change, the pulsing full-load outline and confetti
// on a win. Off unless the run draws (the windowed game turns it on), so headless runs and
// tests of game rules spend nothing on it; all of it is engine particles and tweens that
// never touch game state or the game's random stream.
//
// Gameplay does not call these: it writes game events (game_events.h), and the player reads
// them in its own late step and calls these. Each call returns at once while off.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_static.h"
#include "engine/kits/tween.h"

#include <cstdint>
#include <vector>

namespace engine {
class Highlight;
class Object;
class ParticleSystem;
}  // namespace engine

namespace game {

class CoinFlights;

namespace Feedback {

/// Turns the effects on or off for the current world, and with them the keeping of game
/// events; while on, every scene loaded gets a player that reads them. Default off.
void SetEnabled(bool on);
bool Enabled();

/// A piece of trash was taken on board at its current position: splash and pop.
void Collected(engine::Object& item);
/// One sold piece paid `coins` where it landed: a coin flies from there to the coin label.
void CoinsLanded(engine::Vec3 world, int32_t coins);
/// The truck sets off: exhaust puffs while it drives away.
void TruckLeaving(engine::Object& truck);
/// The ship type changed: a puff round the boat.
void ShipChanged();
/// The level is won: confetti over the boat.
void Won();
/// Each physics step: the boat's stick deflection, 0 when stopped (the wake follows it).
void BoatSpeed(float speed);
/// Each frame: pulse the outline while the load is full.
void FullLoad(engine::Highlight& outline, bool full);

/// Particles each event emits (tests read these).
inline constexpr int kSplashParticles = 14;
inline constexpr int kPuffParticles = 24;
inline constexpr int kConfettiPerColour = 30;
inline constexpr int kConfettiColours = 4;
/// Seconds a collected piece's pop lasts.
inline constexpr float kPopTime = 0.25f;

}  // namespace Feedback

/// Holds the emitters and running tweens of the effects; made on first use in the active
/// scene, gone with it.
class FeedbackPlayer : public engine::Behaviour {
public:
    static engine::WorldStatic<engine::Ref<FeedbackPlayer>> scr;

    /// The player of the current world, made when missing; null while effects are off.
    static FeedbackPlayer* Get();

    void Awake();
    void OnDestroy();
    void Update();
    /// Plays the game events written since the last frame's late step.
    void LateUpdate();

    /// Live particles of an effect's emitter (0 before its first use).
    int SplashCount() const;
    int PuffCount() const;
    int ConfettiCount() const;
    int ExhaustCount() const;
    int WakeRate() const;
    /// The coin flights and "+N" texts on screen.
    CoinFlights* coins() const;

    // Used by the Feedback calls.
    engine::ParticleSystem& Splash();
    engine::ParticleSystem& Puff();
    engine::ParticleSystem& Confetti(int colour);
    void Pop(engine::Object& item);
    /// As Pop, from the scale the piece had when it was taken.
    void Pop(engine::Object& item, engine::Vec3 scale);
    void Exhaust(engine::Object& truck);
    void Wake(float speed);

private:
    struct PopEntry {
        engine::Ref<engine::Object> item;
        engine::Vec3 scale{1, 1, 1};
        float elapsed = 0;
    };
    engine::ParticleSystem& Emitter(engine::Ref<engine::ParticleSystem>& slot, const char* name);

    engine::Ref<engine::ParticleSystem> splash_, puff_, exhaust_, wake_;
    engine::Ref<engine::ParticleSystem> confetti_[Feedback::kConfettiColours];
    engine::Ref<engine::Object> truck_;
    float exhaustLeft_ = 0;
    std::vector<PopEntry> pops_;
    CoinFlights* coins_ = nullptr;
};

}  // namespace game
