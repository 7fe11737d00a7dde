// Reachability: the first answer a run gets is already the platform's, so two runs of the
// same game on the same machine see the same thing from their first frame.
#include "engine/platform/reachability.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(ReachabilityTest, TheFirstAnswerIsALookAtTheRouteTable) {
    std::ifstream in("/proc/net/route");
    std::stringstream table;
    table << in.rdbuf();
    const bool route = in && engine::Network::HasDefaultRoute(table.str().c_str());
    // The first call of this process: before, it answered "not reachable" until the
    // background thread had looked.
    EXPECT_EQ(engine::Network::internetReachability() != engine::NetworkReachability::NotReachable,
              route);
}

}  // namespace
