#pragma once
// A log in the canal: the saw (tag "Player", layer 7) cuts it on contact while the saw load
// is below capacity. A cut log shrinks away, is carried (its RandomTrash group, if any), and
// every second log on board shows one more bag of wood chips on deck.

#include "engine/core/behaviour.h"
#include "engine/core/task.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class SawObstacle : public engine::Behaviour {
public:
    /// Adds 1 to the level total (the first time the log is active), unless a wreck that
    /// threw it counts it.
    void Start();
    void OnTriggerEnter(engine::Collider& other);

    /// Shrinks the log to nothing in 0.05 s, then shows the bag for the logs on board.
    /// `saw` is not used.
    engine::Task PopDown(engine::Transform* saw);

    /// Index into sawBags shown once `logs` are on board, or -1 for none (fewer than 2).
    static int BagFor(int32_t logs);

    /// Leaves the log's place in the level total to whoever calls it: Start adds nothing.
    void TakeOverCount() { counted_ = true; }

private:
    bool counted_ = false;
};

}  // namespace game
