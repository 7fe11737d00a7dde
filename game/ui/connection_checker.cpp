/*
 * Polls reachability each frame through CheckTimer and keeps the result in connection, which
 * Connection and NoConnection read without polling again.
 */
#include "game/ui/connection_checker.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/platform/reachability.h"
#include "engine/ui/event_list_codec.h"

namespace game {

engine::WorldStatic<engine::Ref<ConnectionChecker>> ConnectionChecker::instance;

CS_TYPE(ConnectionChecker) {
    CS_FIELD(showInSeconds);
    CS_FIELD(onConnection);
    CS_FIELD(onNoConnection);
    r.Method("Connection", &ConnectionChecker::Connection);
    r.Method("NoConnection", &ConnectionChecker::NoConnection);
}

void ConnectionChecker::CheckConnection() {
    connection =
        engine::Network::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Before the first poll connection is false, so this does nothing and NoConnection would fire.
void ConnectionChecker::Connection() {
    if (connection) onConnection.Invoke();
}

void ConnectionChecker::NoConnection() {
    if (!connection) onNoConnection.Invoke();
}

void ConnectionChecker::CheckTimer() {
    CheckConnection();
    if (connection) {
        t = 0;
        onConnection.Invoke();
        return;
    }
    t += engine::Time::deltaTime();
    // Clearing t lets a long outage fire again after each full wait; with showInSeconds at 0 it
    // fires in every offline frame.
    if (t >= static_cast<float>(showInSeconds)) {
        t = 0;
        onNoConnection.Invoke();
    }
}

}  // namespace game
