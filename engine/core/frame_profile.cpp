/*
 * Turns a profile's sampled and rare sums into estimated seconds per step, merges and resets them,
 * and draws which frames get timed.
 */
#include "engine/core/frame_profile.h"

#include <cstddef>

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
        case FrameStep::Count: break;
    }
    // Reached for Count and for a value outside the enum.
    return "?";
}

double FrameProfile::seconds(FrameStep step) const {
    const auto i = static_cast<std::size_t>(step);
    // With 800 frames of which 100 were timed the scale is 8, so 0.5 s sampled and 0.1 s rare give
    // 4.1 s. With no timed frame only the rare time counts.
    const double scale =
        timedFrames > 0 ? static_cast<double>(frames) / static_cast<double>(timedFrames) : 0;
    return rare[i] + sampled[i] * scale;
}

double FrameProfile::total() const {
    double t = 0;
    for (int i = 0; i < kSteps; ++i) t += seconds(static_cast<FrameStep>(i));
    return t;
}

void FrameProfile::Add(const FrameProfile& other) {
    for (std::size_t i = 0; i < sampled.size(); ++i) {
        sampled[i] += other.sampled[i];
        rare[i] += other.rare[i];
    }
    frames += other.frames;
    timedFrames += other.timedFrames;
}

void FrameProfile::Clear() {
    // The draw state outlives the reset, so sampling goes on through its sequence instead of
    // choosing the same frames again.
    const uint64_t draw = draw_;
    *this = FrameProfile{};
    draw_ = draw;
}

bool FrameProfile::DrawTimedFrame() {
    // xorshift64*: cheap, and even enough in its top bits.
    draw_ ^= draw_ >> 12;
    draw_ ^= draw_ << 25;
    draw_ ^= draw_ >> 27;
    // The top three bits form a number from 0 to 7, which is 0 about once in 8 draws.
    return ((draw_ * 0x2545F4914F6CDD1Du) >> 61) == 0;
}

}  // namespace engine
