#pragma once
// Pieces every sell station shares: the pause between launches, the arc of a flight and the
// pay on arrival. Coin sums saturate at the 32-bit limits instead of wrapping.

#include "engine/core/math.h"
#include "engine/core/task.h"

#include <cstdint>

namespace engine {
class Behaviour;
class Object;
}  // namespace engine

namespace game {
struct ShipKind;
}

namespace game::CargoSale {

/// Seconds of one flight from the deck to the truck.
inline constexpr float kFlightTime = 0.15f;
/// Seconds between the walk's end and the full-truck test.
inline constexpr float kTruckCheckDelay = 0.15f;
/// Height of the arc's control point above the midpoint, metres.
inline constexpr float kArcHeight = 40.0f;

/// Pause after a launch for `n` objects counted: 0.02 s for n of 1 to 5, else 0.01 s (q = 5/n
/// in whole numbers; the pause is min(q, 0.02) when q > 0).
float LaunchPause(int32_t n);

/// True unless the joystick drives the boat (no boat counts as stopped).
bool BoatStopped();
/// Logs a station whose `sellPoint` is missing, naming its object and type.
void CheckSellPoint(const engine::Behaviour& station, const char* type,
                    const engine::Object* sellPoint);

/// Adds `amount` coins to the save record (saturating) and rewrites the coin label.
void PayCoins(int32_t amount);
/// Adds `amount` to GlobalSettings' totalClearedTrash, if there is one.
void AddCleared(float amount);
/// Calls GetRemaining on every TrashCounter in the scene.
void CountRemaining();

/// Flies `bag` from its position along the arc through (start + station) / 2 + 40 up to the
/// world position of `sellPoint`, for kFlightTime; returns once the time has run out, never
/// placing it exactly on the end. `startOut` receives the start position.
engine::Task Fly(engine::Object* bag, engine::Vec3 station, engine::Object* sellPoint,
                 engine::Vec3* startOut);

/// Plastic and metal: a garbage item flies to the truck, then pays 10 coins, counts one piece
/// cleared and adds 5 of 100 to the load of `kind`'s truck. `startOut` receives the start.
engine::Task DeliverGarbage(const ShipKind& kind, engine::Object* bag, engine::Vec3 station,
                            engine::Object* sellPoint, engine::Vec3* startOut);
}  // namespace game::CargoSale
