#pragma once
// Wall time spent in each step of the frame, summed while a profile is attached to a world
// (`--stats`). Nothing is timed otherwise.
//
// Reading the clock costs about 20 ns, a tenth of a step at the headless autopilot's speed,
// so timing every step of every frame would make the run it measures some 5 % slower. The
// steps are timed on a random eighth of the frames instead, and each step's sum is scaled up
// by frames / timed frames: an even estimate of its share whatever the game's own rhythm
// (a fixed 1-in-8 would beat against work done every 2nd, 4th or 6th frame). Work too rare
// to be caught that way (a scene load, the starts and destruction after spawning) is timed
// on every frame it happens and added unscaled.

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
    static constexpr int kSteps = static_cast<int>(FrameStep::Count);
    /// Seconds of each step on the timed frames, when it had nothing rare to do.
    std::array<double, kSteps> sampled{};
    /// Seconds of each step on the frames it had rare work (timed on every such frame).
    std::array<double, kSteps> rare{};
    int64_t frames = 0;       ///< Frames summed.
    int64_t timedFrames = 0;  ///< Of those, the ones whose steps were all timed.

    /// The estimated seconds of one step over all frames summed.
    double seconds(FrameStep step) const;
    double total() const;  ///< Estimated seconds over all steps.
    /// Adds another profile's sums (the sampling draw stays this one's).
    void Add(const FrameProfile& other);
    void Clear();

    /// Whether to time the steps of the next frame: true on one frame in 8 on average.
    bool DrawTimedFrame();

private:
    uint64_t draw_ = 0x9E3779B97F4A7C15u;  // its own sequence: the game's random draws stay apart
};

}  // namespace engine
