#include "app/runner.h"

#include "app/run_setup.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace app {

int RunHeadless(const Options& o) {
    auto world = MakeWorld(o);
    if (!world || !OpenFirstScene(*world, o)) return 1;
    const auto dt = static_cast<float>(o.dt);
    for (int64_t frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        // Both clocks advance by the fixed frame time, so a run is the same every time.
        world->Frame(dt);
        if (engine::Application::isQuitting()) break;
    }
    return FinishRun(*world, o);
}

}  // namespace app
