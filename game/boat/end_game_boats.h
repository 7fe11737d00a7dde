#pragma once
// A decorative boat of the level's finale: once the level is finished it sails on the
// navigation mesh to a randomly chosen end spot. Sits next to a navigation agent.

#include "engine/core/behaviour.h"

namespace game {

class EndGameBoats : public engine::Behaviour {
public:
    /// Departs once the level is finished.
    void Update();
    /// Picks an end spot and sets it as the agent's destination; once.
    void StartMove();

private:
    bool isOnce = true;
};

}  // namespace game
