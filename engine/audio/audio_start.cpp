/*
 * Builds sounds and opens an audio device on a worker thread, then hands both to Audio from
 * whichever thread calls Finish, which joins the worker before it reads the results.
 */
#include "engine/audio/audio_start.h"

#include <utility>

namespace engine {

AudioStart::~AudioStart() {
    if (worker_.joinable()) worker_.join();
    if (backend_ && opened_) backend_->Close();
}

void AudioStart::Begin(std::function<std::vector<SoundDef>()> make,
                       std::unique_ptr<AudioBackend> backend) {
    if (pending_) Finish(true);
    make_ = std::move(make);
    backend_ = std::move(backend);
    sounds_.clear();
    error_.clear();
    opened_ = false;
    done_ = false;
    pending_ = true;
#if defined(__EMSCRIPTEN__)
    Work();
#else
    worker_ = std::thread([this] { Work(); });
#endif
}

void AudioStart::Work() {
    if (make_) sounds_ = make_();
    if (backend_) opened_ = backend_->Open(error_);
    else error_ = "no audio backend";
    // Set last, so a Finish that polls and sees it true also sees sounds_, opened_ and error_
    // complete.
    done_ = true;
}

bool AudioStart::Finish(bool wait) {
    if (!pending_ || (!wait && !done_)) return false;
    if (worker_.joinable()) worker_.join();
    pending_ = false;
    for (const SoundDef& s : sounds_) Audio::AddSound(s.name, s.wave, s.bus);
    sounds_.clear();
    Audio::Attach(opened_ ? std::move(backend_) : nullptr, error_);
    // A backend that failed to open is still held here and is freed.
    backend_.reset();
    return true;
}

}  // namespace engine
