/*
 * Measures a run without a window and prints a line about each second and a summary. EndTurn is
 * called once per turn and times it; Fold moves the second's profile into the run's total, which
 * Finish reports.
 */
#include "app/headless_stats.h"

#include <cstdio>

namespace app {

namespace {
double Seconds(HeadlessStats::Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

// 120 frames in 1.5 s print as 80 frames/s and 12.5 ms/frame. Zero time or zero frames print as 0
// instead of dividing by zero.
std::string HeadlessStats::Line(const engine::FrameProfile& p, double wall) {
    char buf[96];
    const double frames = static_cast<double>(p.frames);
    std::snprintf(buf, sizeof buf, "%.0f frames/s, %.4f ms/frame:", wall > 0 ? frames / wall : 0,
                  frames > 0 ? 1000 * wall / frames : 0);
    std::string out = buf;
    const char* sep = " ";
    for (int i = 0; i < engine::FrameProfile::kSteps; ++i) {
        const auto step = static_cast<engine::FrameStep>(i);
        std::snprintf(buf, sizeof buf, "%s%s %.1f%%", sep, engine::FrameStepName(step),
                      wall > 0 ? 100 * p.seconds(step) / wall : 0);
        out += buf;
        sep = ", ";
    }
    // The autopilot and the runner itself, outside the frame.
    std::snprintf(buf, sizeof buf, ", other %.1f%%", wall > 0 ? 100 * (wall - p.total()) / wall : 0);
    return out + buf;
}

void HeadlessStats::Fold() {
    run_.Add(second_);
    second_.Clear();
}

void HeadlessStats::EndTurn() {
    // One clock read a turn: a turn runs from the end of the one before.
    const auto now = Clock::now();
    if (const double turn = Seconds(now - turnStart_); turn > slowest_) {
        slowest_ = turn;
        // Frames of earlier seconds plus those of the current one, which isn't folded yet: 600 and
        // 40 give 640.
        slowestFrame_ = run_.frames + second_.frames;
    }
    turnStart_ = now;
    if (now - since_ < std::chrono::seconds(1)) return;
    // Divides by the time that really passed, which may exceed a second. Printing must precede
    // Fold, which clears `second_`.
    std::printf("stats: %s\n", Line(second_, Seconds(now - since_)).c_str());
    std::fflush(stdout);
    since_ = now;
    Fold();
}

void HeadlessStats::Finish() {
    // Brings in the last, unfinished second, which gets no line of its own.
    Fold();
    const double wall = Seconds(Clock::now() - start_);
    std::printf("stats: run of %lld frames in %.3f s: %s\n", static_cast<long long>(run_.frames),
                wall, Line(run_, wall).c_str());
    std::printf("stats: slowest frame %.3f ms (frame %lld)\n", 1000 * slowest_,
                static_cast<long long>(slowestFrame_));
    std::fflush(stdout);
}

}  // namespace app
