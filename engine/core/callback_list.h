#pragma once
// An ordered list of callbacks, called in the order they were added. A call runs the list as
// it stood when the call began, so a callback may add, remove or clear listeners while the
// list runs. A listener may be added in a later band: bands run lowest first, each in the
// order added, so a listener that must come after all others says so instead of relying on
// who subscribed first.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener to `band` (0 unless told); the id removes it again.
    uint64_t Add(Fn fn, int band = 0) {
        std::vector<Entry>& entries = Own();
        auto at = entries.end();
        while (at != entries.begin() && std::prev(at)->band > band) --at;
        entries.insert(at, {++lastId_, band, std::move(fn)});
        return lastId_;
    }
    void Remove(uint64_t id) {
        std::erase_if(Own(), [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        if (entries_) Own().clear();
    }
    bool empty() const { return !entries_ || entries_->empty(); }
    size_t size() const { return entries_ ? entries_->size() : 0; }

    /// Calls every listener, band by band.
    void Invoke(Args... args) const {
        // Held, not copied: a change made by a listener copies the list first (Own).
        const std::shared_ptr<const std::vector<Entry>> running = entries_;
        if (!running) return;
        for (const Entry& e : *running)
            if (e.fn) e.fn(args...);
    }
    /// Calls only the listeners of `band`, in the order added.
    void InvokeBand(int band, Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> running = entries_;
        if (!running) return;
        for (const Entry& e : *running)
            if (e.band == band && e.fn) e.fn(args...);
    }

private:
    struct Entry {
        uint64_t id;
        int band;
        Fn fn;
    };
    /// The list to change: a copy when a call is running over the current one.
    std::vector<Entry>& Own() {
        if (!entries_)
            entries_ = std::make_shared<std::vector<Entry>>();
        else if (entries_.use_count() > 1)
            entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        return *entries_;
    }

    std::shared_ptr<std::vector<Entry>> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace engine
