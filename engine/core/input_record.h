#pragma once
// A run's input as a text file: for every frame its number, its time step and the screen
// size, and each input call the runner made before it. `--record` writes one, `--replay`
// feeds it back through the same input calls, so a replay with the same seed and data folder
// ends in the same state, headless or windowed.
//
// Format, one item a line:
//   canalsweep-record 1
//   seed N
//   time-scale S
//   f FRAME DT WIDTH HEIGHT   (the calls below it come before that frame)
//   pd ID X Y | pm ID X Y | pu ID X Y   pointer down, move, up (pixels, origin bottom-left)
//   kd NAME | ku NAME                   key down, up (NAME is the rest of the line)
//   st X Y                              controller stick
//   fo 0|1                              window focus lost, gained

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace engine {

/// One recorded frame.
struct RecordedFrame {
    float dt = 0;                 ///< Real seconds the frame advanced.
    int width = 0, height = 0;    ///< Screen size in pixels.
    std::vector<InputCall> calls; ///< Fed before the frame, in order.
};

/// A whole recording.
struct InputRecord {
    uint64_t seed = 0;
    float timeScale = 1;
    std::vector<RecordedFrame> frames;
};

/// Reads a recording. False with `error` naming the file and line on a bad one.
bool ReadInputRecord(const std::string& path, InputRecord& out, std::string& error);
/// One frame as lines of the format, without the header.
std::string FormatRecordedFrame(int64_t frame, const RecordedFrame& f);

/// Writes a recording as the run goes; each frame is flushed so a crash keeps what led to it.
class InputRecorder {
public:
    /// Creates `path` and writes the header; false (logged) when it cannot be written.
    bool Open(const std::string& path, uint64_t seed, float timeScale);
    /// Appends frame `frame` with the calls the input state holds now.
    void AddFrame(int64_t frame, float dt, int width, int height, const InputState& input);
    /// Flushes and closes; false (logged) if anything could not be written.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    ~InputRecorder();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace engine
