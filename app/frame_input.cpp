/*
 * Supplies each frame's input and time step from a recording or from the live run, and can record
 * what was used. Open comes first; then, for each frame, Feed runs before Record, so that a replay
 * can itself be recorded; Close ends the recording.
 */
#include "app/frame_input.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/screen.h"

namespace app {

bool FrameInput::Open(Options& o) {
    if (!o.replayFile.empty()) {
        std::string error;
        if (!replay_.Open(o.replayFile, error)) {
            engine::Log::Error("--replay: " + error);
            return false;
        }
        if (o.seed != 0 && o.seed != replay_.seed())
            engine::Log::Warning("--replay: the recording's seed " + std::to_string(replay_.seed()) +
                                 " replaces --seed " + std::to_string(o.seed));
        o.seed = replay_.seed();
        o.timeScale = replay_.timeScale();
        replaying_ = true;
        engine::Log::Info("replay: " + std::to_string(replay_.frames()) + " frames from " +
                          o.replayFile);
    }
    // Opened after the replay, so that a new recording carries the replay's seed and time scale.
    if (!o.recordFile.empty() &&
        !recorder_.Open(o.recordFile, o.seed, static_cast<float>(o.timeScale)))
        return false;
    return true;
}

int64_t FrameInput::replayFrames() const {
    return replaying_ ? replay_.frames() : -1;
}

float FrameInput::Feed(engine::World& world, int64_t frame, float liveDt) {
    // Frames must arrive in order: only the one matching `fed_` is fed, so asking twice for a
    // frame doesn't consume another. Past the end, live time takes over.
    if (!replaying_ || frame != fed_ || frame >= replayFrames()) return liveDt;
    engine::RecordedFrame f;
    std::string error;
    if (!replay_.Next(f, error)) {
        // The file changed under the run; what was read so far has been played.
        engine::Log::Error("--replay: " + (error.empty() ? "the recording ended early" : error));
        // Later calls then return the live step and replayFrames() gives -1.
        replaying_ = false;
        return liveDt;
    }
    ++fed_;
    engine::Screen::SetResolution(f.width, f.height);
    for (const engine::InputCall& c : f.calls) world.input().Apply(c);
    return f.dt;
}

void FrameInput::Record(engine::World& world, int64_t frame, float dt) {
    if (!recorder_.IsOpen()) return;
    recorder_.AddFrame(frame, dt, engine::Screen::width(), engine::Screen::height(),
                       world.input());
}

bool FrameInput::Close() { return recorder_.Close(); }

}  // namespace app
