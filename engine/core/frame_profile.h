#pragma once
// Wall time spent in each step of the frame, summed while a profile is attached to a world
// (`--stats`). Reading the clock costs about 20 ns a step, so nothing is timed otherwise.

#include <array>
#include <cstdint>

namespace engine {

/// The timed steps of one frame, in frame order.
enum class FrameStep : uint8_t {
    Input,       ///< Systems' begin-frame hooks (pointer events).
    Starts,      ///< Start steps.
    Physics,     ///< FixedUpdate steps, simulation and contact callbacks.
    Update,      ///< Frame updates.
    Tasks,       ///< Frame tasks and delayed calls.
    Animate,     ///< Animators and particles.
    LateUpdate,  ///< After-all-updates steps and the systems' layout work.
    Render,      ///< Drawing (nothing in headless runs).
    Destroy,     ///< Deferred destruction.
    SceneLoad,   ///< Requested scene changes.
    Count
};

/// Lower-case name of a step for reports ("physics").
const char* FrameStepName(FrameStep step);

struct FrameProfile {
    std::array<double, static_cast<int>(FrameStep::Count)> seconds{};  ///< Per step.
    int64_t frames = 0;  ///< Frames summed.

    double total() const;  ///< Seconds over all steps.
    void Clear() { *this = FrameProfile{}; }
};

}  // namespace engine
