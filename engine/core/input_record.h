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

#include "engine/core/input.h"
#include "engine/core/user_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

/// Longest line a recording may hold; a key name is the longest item, a few dozen bytes.
inline constexpr std::size_t kMaxRecordLineBytes = 4096;
/// Largest time scale a recording (or the command line) may set.
inline constexpr float kMaxTimeScale = 100;

/// Reads a recording a frame at a time, so a long one takes no more memory than a short one.
class InputRecordReader {
public:
    /// Opens the recording and checks every line of it. False with `error` naming the file
    /// and line on a bad one, showing at most the start of that line.
    bool Open(const std::string& path, std::string& error);
    uint64_t seed() const { return seed_; }
    float timeScale() const { return timeScale_; }
    /// Frames in the recording, known once Open succeeded.
    int64_t frames() const { return frames_; }
    /// The next frame; false at the end, or on an error with `error` set.
    bool Next(RecordedFrame& out, std::string& error);

private:
    UserFileLines lines_;
    std::string path_;
    uint64_t seed_ = 0;
    float timeScale_ = 1;
    int64_t frames_ = 0;
    int64_t next_ = 0;
};

/// Reads a whole recording into memory. False with `error` naming the file and line.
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
