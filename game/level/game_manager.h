#pragma once
// The level scene's link between the hub's game start and end and analytics: reports the
// level start and end with their parameters, and re-arms the haptic gate (one pulse per
// tenth of a second of game time).

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <string>

namespace game {

class GameManager : public engine::Behaviour {
public:
    /// The instance of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<GameManager>> instance;
    void Awake();
    /// Registers GameStart and GameEnd with the hub's start and end listeners.
    void Start();
    /// Re-arms the haptic gate after 0.1 s of game time.
    void Update();

    void GameStart();
    void GameEnd(bool win);
    /// Custom event "tutorial" with the level number and `step`.
    void EventTutorial(const std::string& step);
    /// Custom event "exampleEventName" with the level number.
    void EventCustomExample();

private:
    void CheckHaptic();
    void EventLevelStart();
    void EventLevelEnd(bool win);

    float hapticTime = 0;  // game seconds gathered toward re-arming the gate
};

}  // namespace game
