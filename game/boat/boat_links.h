#pragma once
// The boat's links to the level, tutorial, truck and camera pieces of other folders. Each
// link reads as "absent" until both the header and the source of its class are in the tree,
// so the boat builds and runs ahead of them.

#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

struct SaveData;

namespace boat_links {

/// The hub's save record; null before it is loaded.
SaveData* Save();

/// Adds to the level's total and cleared trash (nothing without a progress display).
void AddTotalTrash(float amount);
void AddClearedTrash(float amount);
/// The full-load message object; null when absent.
engine::Object* FullText();
/// True once the level is finished.
bool IsGameFinish();

/// The level's ShipAmount value (0 = one .. 3 = four), or -1 without level settings.
int ShipAmountValue();
/// The level's end spots; null without level settings.
const std::vector<engine::Ref<engine::Object>>* EndSpots();

/// Tutorial hint objects; null when absent.
enum class Hint { collect, sell, sellArrow, ship };
engine::Object* TutorialHint(Hint hint);

/// The truck kind shown at the sell points (Trucks value), or -1 without a truck manager.
int CurrentTruck();
/// Sets the truck kind and sends the truck away, only when it differs from the current one.
void ChangeTruckTo(int kind);

/// The player's virtual camera object; null when absent.
engine::Object* PlayerCam();
/// Makes `target` the follow target of the virtual camera on `cam` (if it has one).
void SetFollowTarget(engine::Object& cam, engine::Transform& target);
/// Places the main camera at `position` (if there is one).
void PlaceMainCamera(engine::Vec3 position);

}  // namespace boat_links
}  // namespace game
