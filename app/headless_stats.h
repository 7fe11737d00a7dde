#pragma once
// `--stats` in headless runs: frames per second of wall time and the share of each frame
// step, once a second of wall time and once for the whole run.

#include "engine/core/frame_profile.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace app {

class HeadlessStats {
public:
    using Clock = std::chrono::steady_clock;

    /// The profile the world fills (attach it with World::SetProfile).
    engine::FrameProfile& profile() { return second_; }
    /// Call after each loop turn (autopilot and frame); prints once a second. The slowest
    /// turn (a level's load) is kept.
    void EndTurn();
    /// Prints the whole run's line and its slowest turn.
    void Finish();

    /// "N frames/s, X ms/frame: input a%, ..., other z%" for `frames` in `wall` seconds.
    static std::string Line(const engine::FrameProfile& p, double wall);

private:
    void Fold();
    Clock::time_point start_ = Clock::now();
    Clock::time_point since_ = start_;
    Clock::time_point turnStart_ = start_;  // the last turn's end
    double slowest_ = 0;          // seconds of the slowest turn
    int64_t slowestFrame_ = 0;    // its frame, counting from 1
    engine::FrameProfile second_;  // this second so far
    engine::FrameProfile run_;     // earlier seconds
};

}  // namespace app
