#pragma once
// What the player sees happen on each game event, apart from the event itself: a splash,
// a pop and a "+1" on a collect, the boat's wake, coins flying to the coin label on a sale,
// puffs from the leaving truck, a puff and a bounce on a ship change, sparks, a shake and a
// health ring while the saw grinds a wreck, the pulsing full-load outline and tumbling
// confetti on a win. Off unless the run draws (the windowed game turns it on), so headless runs and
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
class WreckRing;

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
/// The ship type changed: a puff round the boat and a bounce of the new ship.
void ShipChanged();
/// One physics step of the saw grinding `wreck`, with `health` (0..1) of it left: sparks at
/// the saw, a shake, and the health ring over the wreck for as long as it lasts.
void Grinding(engine::Object& wreck, float health);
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
/// Seconds of a ship change's bounce.
inline constexpr float kBounceTime = 0.4f;
/// Seconds the grinding's sparks, shake and ring outlast the last step of contact.
inline constexpr float kGrindLinger = 0.3f;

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
    int SparkCount() const;
    /// Metres the camera is shaken off its pose now (0 at rest).
    float ShakeNow() const;
    /// The coin flights and "+N" texts on screen.
    CoinFlights* coins() const;
    /// The health ring over a wreck under the saw.
    WreckRing* ring() const;

    // Used by the Feedback calls.
    engine::ParticleSystem& Splash();
    engine::ParticleSystem& Puff();
    engine::ParticleSystem& Confetti(int colour);
    engine::ParticleSystem& Sparks();
    void Pop(engine::Object& item);
    /// As Pop, from the scale the piece had when it was taken.
    void Pop(engine::Object& item, engine::Vec3 scale);
    void Bounce(engine::Object& ship);
    void Grind(engine::Object& wreck, float health);
    void Exhaust(engine::Object& truck);
    void Wake(float speed);

private:
    struct PopEntry {
        engine::Ref<engine::Object> item;
        engine::Vec3 scale{1, 1, 1};
        float elapsed = 0;
    };
    engine::ParticleSystem& Emitter(engine::Ref<engine::ParticleSystem>& slot, const char* name);

    struct BounceEntry {
        engine::Ref<engine::Object> ship;
        engine::Vec3 scale{1, 1, 1};
        engine::Vec3 position{0, 0, 0};
        float elapsed = 0;
    };
    void StepGrind(float dt);

    engine::Ref<engine::ParticleSystem> splash_, puff_, exhaust_, wake_, sparks_;
    engine::Ref<engine::ParticleSystem> confetti_[Feedback::kConfettiColours];
    engine::Ref<engine::Object> truck_;
    float exhaustLeft_ = 0;
    std::vector<PopEntry> pops_;
    std::vector<BounceEntry> bounces_;
    engine::Ref<engine::Object> wreck_;  // under the saw, or last under it
    float wreckHealth_ = 1;
    float grindLeft_ = 0;  // seconds the grinding's effects still run
    float shake_ = 0;
    CoinFlights* coins_ = nullptr;
    WreckRing* ring_ = nullptr;
};

}  // namespace game
