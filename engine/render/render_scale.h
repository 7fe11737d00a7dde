#pragma once
// How much of the frame's resolution the world is drawn at, chosen from how long frames take:
// lowered a step when frames run long, raised a step after a while of fast frames. A raise that
// is soon followed by long frames makes the next raise wait twice as long, so the scale settles
// instead of see-sawing. The interface is not scaled (see Renderer::SetWorldScale).

namespace engine {

class RenderScaleGovernor {
public:
    static constexpr float kMinScale = 0.5f;
    static constexpr float kStep = 0.1f;
    /// Frames judged together.
    static constexpr int kWindow = 30;
    /// Mean frame times above this are long (below 50 frames a second)...
    static constexpr double kSlowSeconds = 1.0 / 50;
    /// ... and below this fast (above 55 a second).
    static constexpr double kFastSeconds = 1.0 / 55;

    /// One frame's wall time (seconds from the previous frame's start); returns the scale for
    /// the next frame. Gaps over a quarter second (a hidden page, a pause) and nonsense values
    /// are not frames and are ignored.
    float Update(double seconds);
    float scale() const { return scale_; }
    /// Fast seconds needed before the next raise.
    double raiseWait() const { return raiseWait_; }

private:
    float scale_ = 1;
    double sum_ = 0;
    int count_ = 0;
    double fastFor_ = 0;
    double sinceRaise_ = 1e9;
    double raiseWait_ = 4;
};

}  // namespace engine
