#pragma once
// Where a frame's input comes from and where it goes: --replay feeds a recording back (its
// time steps and screen sizes too), --record writes what the input state holds before each
// frame, whoever fed it (window, autopilot or replay).

#include "app/options.h"
#include "engine/core/input_record.h"

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app {

class FrameInput {
public:
    /// Opens and checks the --replay file (its seed and time scale replace the options') and opens the
    /// --record file. False, with the reason logged, when either fails.
    bool Open(Options& options);
    bool replaying() const { return replaying_; }
    /// Frames in the recording; -1 when not replaying.
    int64_t replayFrames() const;
    /// Before frame `frame`: a replay feeds the frame's input into the world and returns its
    /// time step; otherwise returns `liveDt` unchanged.
    float Feed(engine::World& world, int64_t frame, float liveDt);
    /// Records the input the world holds now, for frame `frame` with time step `dt`.
    void Record(engine::World& world, int64_t frame, float dt);
    /// Finishes the recording; false when it could not be written.
    bool Close();

private:
    engine::InputRecordReader replay_;
    bool replaying_ = false;
    int64_t fed_ = 0;  ///< frames of the recording fed so far
    engine::InputRecorder recorder_;
};

}  // namespace app
