#pragma once
// Whether the device can reach the internet, as the platform last saw it. Reading never
// blocks: on desktop a background thread looks for a default network route every few
// seconds (no traffic is sent); until its first look the answer is "not reachable".

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

namespace Network {

/// The last known reachability; starts the background check at the first call.
NetworkReachability internetReachability();
/// Forces "not reachable" (the --offline option); false goes back to the real check.
void SetOffline(bool offline);
bool offline();
/// Replaces the platform's answer (tests); Reset goes back to the real check.
void SetReachabilityForTesting(NetworkReachability value);
void ResetReachabilityForTesting();

/// The check itself: true when `routeTable` (the text of /proc/net/route) holds a default
/// route (destination 00000000) on an interface that is up.
bool HasDefaultRoute(const char* routeTable);

}  // namespace Network
}  // namespace engine
