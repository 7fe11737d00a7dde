#pragma once
// What gameplay did, as typed events: gameplay writes them here and the effects and the sounds
// read them in their own step, the way the physics hands out its contact events, so that no
// rule calls the screen or the speakers. Each reader has its own lists in the current world,
// kept only while it listens (the effects are on, the audio is on); headless runs and rule
// tests keep nothing.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/services/sounds.h"

#include <cstdint>
#include <vector>

namespace engine {
class Highlight;
class Object;
}  // namespace engine

namespace game {

/// Who reads the events; each has its own lists.
enum class EventReader { Effects, Sounds };
inline constexpr size_t kEventReaders = 2;

/// The events written since the reader last took them, each list in the order written.
struct GameEvents {
    /// What a collected piece was (its cue differs).
    enum class Trash { Plastic, Metal };
    /// A piece of trash taken on board: where it was and its local scale at that moment.
    struct Collected {
        engine::Ref<engine::Object> item;
        engine::Vec3 at{0};
        engine::Vec3 scale{1};
        Trash trash = Trash::Plastic;
    };
    /// A station took the boat's load; `sound` is the one its ship-kind row gives the sale.
    struct Sold {
        Sounds::Effect sound = Sounds::Effect::SellPlastic;
    };
    /// The boat's stick deflection in one physics step of `dt` game seconds, 0 when stopped;
    /// negative once the boat is gone.
    struct BoatSpeed {
        float speed = 0;
        float dt = 0;
    };
    /// The cargo on board each frame of `dt` game seconds, and whether the load is full.
    struct Load {
        int32_t oil = 0;
        int32_t logs = 0;
        bool full = false;
        float dt = 0;
    };
    /// One sold piece paid `coins` at `at` (world position).
    struct CoinsLanded {
        engine::Vec3 at{0};
        int32_t coins = 0;
    };
    /// The truck sets off with its load.
    struct TruckLeaving {
        engine::Ref<engine::Object> truck;
    };
    /// The saw ground a wreck this step; `health` is the share it has left (0..1).
    struct Grinding {
        engine::Ref<engine::Object> wreck;
        float health = 0;
    };
    /// The boat's full-load outline, each frame, and whether the load is full.
    struct FullLoad {
        engine::Ref<engine::Highlight> outline;
        bool full = false;
    };
    std::vector<Collected> collected;
    std::vector<CoinsLanded> coinsLanded;
    std::vector<TruckLeaving> trucksLeaving;
    std::vector<FullLoad> fullLoads;
    std::vector<Grinding> grinding;
    std::vector<Sold> sold;
    std::vector<BoatSpeed> boatSpeeds;
    std::vector<Load> loads;
    int shipChanges = 0;   ///< The ship type changed this many times.
    int coinsPaid = 0;     ///< Coins were paid out this many times (once per landed piece).
    int upgrades = 0;      ///< Upgrades bought.
    int wrecksBroken = 0;  ///< Wrecks the saw broke up.
    bool won = false;      ///< The level was won.
};

namespace GameEvent {

/// While on, the events are kept for `reader`; while off (the default) its writes are dropped.
void SetListened(EventReader reader, bool on);
bool Listened(EventReader reader);

void Collected(engine::Object& item, GameEvents::Trash trash);
void Sold(Sounds::Effect sound);
void CoinsPaid();
void Upgraded();
void WreckBroken();
void CoinsLanded(engine::Vec3 at, int32_t coins);
void TruckLeaving(engine::Object& truck);
void Grinding(engine::Object& wreck, float health);
void ShipChanged();
void Won();
/// Each physics step: the boat's stick deflection, 0 when stopped (with the step's time).
void BoatSpeed(float speed);
/// The boat is gone (its engine falls silent).
void BoatGone();
/// Each frame: the cargo on board and whether the load is full (with the frame's time).
void Load(int32_t oil, int32_t logs, bool full);
/// Each frame: the full-load outline and whether the load is full.
void FullLoad(engine::Highlight& outline, bool full);

/// Hands `reader` the events written since its last call and starts it on empty lists.
/// NOTE: a list keeps at most kMaxPerList entries between two reads; later ones are dropped.
GameEvents Take(EventReader reader);
inline constexpr size_t kMaxPerList = 256;

}  // namespace GameEvent
}  // namespace game
