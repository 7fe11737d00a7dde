#pragma once
// What gameplay did, as typed events: gameplay writes them here and the effects read them in
// their own step, the way the physics hands out its contact events, so that no rule calls the
// screen. The lists belong to the current world and are kept only while a reader listens
// (the effects are on); headless runs and rule tests keep nothing.

#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Highlight;
class Object;
}  // namespace engine

namespace game {

/// The events written since the reader last took them, each list in the order written.
struct GameEvents {
    /// A piece of trash taken on board: where it was and its local scale at that moment.
    struct Collected {
        engine::Ref<engine::Object> item;
        engine::Vec3 at{0};
        engine::Vec3 scale{1};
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
    int shipChanges = 0;             ///< The ship type changed this many times.
    bool won = false;                ///< The level was won.
    std::optional<float> boatSpeed;  ///< The last stick deflection written; 0 when stopped.
};

namespace GameEvent {

/// While on, the events are kept for a reader; while off (the default) writes are dropped.
void SetListened(bool on);
bool Listened();

void Collected(engine::Object& item);
void CoinsLanded(engine::Vec3 at, int32_t coins);
void TruckLeaving(engine::Object& truck);
void Grinding(engine::Object& wreck, float health);
void ShipChanged();
void Won();
/// Each physics step: the boat's stick deflection, 0 when stopped.
void BoatSpeed(float speed);
/// Each frame: the full-load outline and whether the load is full.
void FullLoad(engine::Highlight& outline, bool full);

/// Hands over the events written since the last call and starts empty lists. NOTE: a list
/// keeps at most kMaxPerList entries between two reads; later ones are dropped.
GameEvents Take();
inline constexpr size_t kMaxPerList = 256;

}  // namespace GameEvent
}  // namespace game
