#pragma once
// A wreck the saw grinds down while it stays in contact. Once its health drops below 0 it
// disappears and throws five logs from the shared object pool in short arcs around it.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/task.h"

#include <vector>

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

class ShipWreck : public engine::Behaviour {
public:
    /// The wreck's share of the level total is startHealth / 10. Default 50.
    float startHealth = 50;
    /// Falls by 0.2 each physics step of contact with the saw. Default 50.
    float currentHealth = 50;
    /// World height the thrown logs land at, metres. Default 4.4.
    float logHeight = 4.4f;

    /// Adds startHealth / 10 to the level total.
    void Start();
    /// Grinds while the saw (tag "Player", layer 7) stays inside.
    void OnTriggerStay(engine::Collider& other);
    /// Once broken, hides the wreck when every log it threw is hidden (sold), so the level's
    /// trash list keeps it until then.
    void Update();

    /// Flies one pooled log out of the wreck in 0.25 s, at the size the pool made it, and
    /// enables its collider unless the saw cut it on the way; without a free log it ends at
    /// once.
    engine::Task SpawnWood();

    /// Logs thrown when the wreck breaks.
    static constexpr int kLogs = 5;

    /// True once the wreck broke.
    bool broken() const { return broken_; }

private:
    void Break();

    bool broken_ = false;
    bool warnedPool_ = false;  // an empty pool is reported once
    int throwing_ = 0;         // SpawnWood tasks still running
    std::vector<engine::Ref<engine::Object>> thrown_;
};

}  // namespace game
