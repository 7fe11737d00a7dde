#include "engine/platform/reachability.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::Network {
namespace {

// Must differ from every NetworkReachability value, since gTesting holds either one of those or
// this.
constexpr int kUnset = -1;
std::atomic<bool> gOffline{false};
std::atomic<int> gTesting{kUnset};

// RTF_UP from the kernel's route flags.
constexpr unsigned kRouteUp = 0x1;

#ifndef __EMSCRIPTEN__
bool ReadDefaultRoute() {
    std::ifstream in("/proc/net/route");
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    return HasDefaultRoute(s.str().c_str());
}

// The background check: one thread for the program, stopped and joined at exit.
class Watcher {
public:
    Watcher() : thread_([this](std::stop_token stop) { Run(stop); }) {}
    ~Watcher() {
        // The jthread member joins in its own destructor. Being declared last it is destroyed
        // first, while the mutex and condition variable still exist.
        thread_.request_stop();
        wake_.notify_all();
    }
    NetworkReachability last() const {
        return static_cast<NetworkReachability>(last_.load(std::memory_order_relaxed));
    }

private:
    void Run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            last_.store(Look(), std::memory_order_relaxed);
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; });
        }
    }

    static int Look() {
        return static_cast<int>(ReadDefaultRoute()
                                    ? NetworkReachability::ReachableViaLocalAreaNetwork
                                    : NetworkReachability::NotReachable);
    }

    // The first look is made before the first answer: had the thread made it, a run would
    // see "not reachable" for as many frames as the thread took to start, a different number
    // each run (a headless run passes hundreds of frames in a millisecond).
    std::atomic<int> last_{Look()};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;  // last: starts once the members above exist
};
#endif

}  // namespace

bool HasDefaultRoute(const char* routeTable) {
    if (!routeTable) return false;
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        char iface[64] = {};
        unsigned dest = 1, gateway = 0, flags = 0;
        // The gateway is parsed only to reach the flags. A line without all four fields is
        // skipped, and the width 63 leaves room for the terminating zero.
        if (std::sscanf(line.c_str(), "%63s %x %x %x", iface, &dest, &gateway, &flags) != 4)
            continue;
        // Destination 0 marks the default route. A line for eth0 with destination 00000000 and
        // flags 0003 matches, as 3 & 1 is set; loopback does not count.
        if (dest == 0 && (flags & kRouteUp) && std::strcmp(iface, "lo") != 0) return true;
    }
    return false;
}

NetworkReachability internetReachability() {
    if (gOffline.load()) return NetworkReachability::NotReachable;
    const int testing = gTesting.load();
    if (testing != kUnset) return static_cast<NetworkReachability>(testing);
#ifdef __EMSCRIPTEN__
    // The browser keeps its own answer and a page has no threads to spare for one.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; })
               ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
#else
    // Built on the first query that gets this far, so a program kept offline or under a testing
    // value starts no thread.
    static Watcher watcher;
    return watcher.last();
#endif
}

void SetOffline(bool value) { gOffline.store(value); }
bool offline() { return gOffline.load(); }
void SetReachabilityForTesting(NetworkReachability value) { gTesting.store(static_cast<int>(value)); }
void ResetReachabilityForTesting() { gTesting.store(kUnset); }

}  // namespace engine::Network
