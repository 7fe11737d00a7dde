#pragma once
// Starting sound without holding up the first frame: the sounds are synthesised and the
// device is opened (a failing probe can take a tenth of a second) on a worker thread while
// the game draws; the main thread hands both to the audio module once they are ready. Where
// there are no threads (the browser build) the same work runs at once.

#include "engine/audio/audio.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioStart {
public:
    AudioStart() = default;
    AudioStart(const AudioStart&) = delete;
    AudioStart& operator=(const AudioStart&) = delete;
    /// Waits for the worker; a device it opened that was never handed over is closed.
    ~AudioStart();

    /// Runs `make` and opens `backend` (may be null: no device) away from the main thread.
    /// `make` must touch nothing shared; the audio module is not touched until Finish.
    void Begin(std::function<std::vector<SoundDef>()> make, std::unique_ptr<AudioBackend> backend);
    /// Main thread, once a frame: when the work is done (or at once with `wait`), adds the
    /// sounds, hands the device to Audio::Attach and returns true, once.
    bool Finish(bool wait = false);
    /// True between Begin and the Finish that hands over.
    bool pending() const { return pending_; }

private:
    void Work();

    std::function<std::vector<SoundDef>()> make_;
    std::unique_ptr<AudioBackend> backend_;
    // Written by the worker, read once `done_` is set.
    std::vector<SoundDef> sounds_;
    std::string error_;
    bool opened_ = false;
    std::atomic<bool> done_{false};
    std::thread worker_;
    bool pending_ = false;
};

}  // namespace engine
