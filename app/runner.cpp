#include "app/runner.h"

#include <memory>

#include "app/autopilot.h"
#include "app/run_setup.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace app {

int RunHeadless(const Options& o) {
    auto world = MakeWorld(o);
    if (!world || !OpenFirstScene(*world, o)) return 1;
    const auto dt = static_cast<float>(o.dt);
    std::unique_ptr<Autopilot> pilot;
    if (o.autoplay) pilot = std::make_unique<Autopilot>(*world);
    bool reached = false;
    int64_t frame = 0;
    while (o.frames < 0 || frame < o.frames) {
        if (pilot) pilot->BeforeFrame(dt);
        // Both clocks advance by the fixed frame time, so a run is the same every time.
        world->Frame(dt);
        ++frame;
        if ((reached = ReachedUntilLevel(o, frame))) break;
        if (engine::Application::isQuitting()) break;
    }
    const int missed = reached ? 0 : MissedUntilLevel(o, frame);
    const int finished = FinishRun(*world, o);
    return finished != 0 ? finished : missed;
}

}  // namespace app
