/*
 * Gives each frame step a label for reports and adds the per-step seconds into one total, which is
 * zero for a freshly cleared profile.
 */
#include "engine/core/frame_profile.h"

namespace engine {

const char* FrameStepName(FrameStep step) {
    switch (step) {
        case FrameStep::Input: return "input";
        case FrameStep::Starts: return "starts";
        case FrameStep::Physics: return "physics";
        case FrameStep::Update: return "update";
        case FrameStep::Tasks: return "tasks";
        case FrameStep::Animate: return "animate";
        case FrameStep::LateUpdate: return "late";
        case FrameStep::Render: return "render";
        case FrameStep::Destroy: return "destroy";
        case FrameStep::SceneLoad: return "scene-load";
        // Count sizes the array and is no step, so it leaves the switch for the fallback below.
        case FrameStep::Count: break;
    }
    return "?";
}

double FrameProfile::total() const {
    double t = 0;
    for (double s : seconds) t += s;
    return t;
}

}  // namespace engine
