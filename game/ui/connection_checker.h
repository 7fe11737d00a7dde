#pragma once
// Watches internet reachability every frame: fires onConnection in every connected frame,
// and onNoConnection each time the connection has been missing for showInSeconds of game
// time.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "engine/ui/event_list.h"

#include <cstdint>

namespace game {

class ConnectionChecker : public engine::Behaviour {
public:
    /// The most recently created checker.
    static engine::WorldStatic<engine::Ref<ConnectionChecker>> instance;

    /// Seconds of game time without a connection before onNoConnection fires. Default 30.
    int32_t showInSeconds = 30;
    engine::EventList<> onConnection;
    engine::EventList<> onNoConnection;

    void Awake() { instance = this; }
    void Update() { CheckTimer(); }

    /// Fires onConnection if connected this frame.
    void Connection();
    /// Fires onNoConnection if not connected this frame.
    void NoConnection();

    bool connected() const { return connection; }
    float waited() const { return t; }

private:
    void CheckConnection();
    void CheckTimer();

    bool connection = false;
    float t = 0;
};

}  // namespace game
