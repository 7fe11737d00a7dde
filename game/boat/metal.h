#pragma once
// A piece of metal scrap: counts itself into the level's total, and is pulled up to the
// magnet (a collider tagged "Player" on layer 6) while the magnet load is below capacity.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/task.h"

namespace engine {
class Collider;
struct Collision;
class Transform;
}  // namespace engine

namespace game {

class Metal : public engine::Behaviour {
public:
    /// Seconds a piece flies to the magnet.
    static constexpr float kFlightTime = 0.15f;

    /// Adds 1 to the level's total trash.
    void Start();
    /// A trigger piece touched by the magnet.
    void OnTriggerEnter(engine::Collider& other);
    /// A solid piece touched by the magnet.
    void OnCollisionEnter(engine::Collision& collision);
    /// Hides the piece and adds 1 to the level's cleared trash.
    void Clear();
    /// Parents the piece to the metal holder and flies it to `endPos` (holder's local space).
    /// `magnet` is not used.
    engine::Task SendToMagnet(engine::Vec3 endPos, engine::Transform* magnet);

    /// Cluster size for the m-th piece on board: 0.5 below 5, then m / 5 capped at 10.
    static float Spread(int32_t m);

private:
    void TryPickUp(engine::Object& other);
};

}  // namespace game
