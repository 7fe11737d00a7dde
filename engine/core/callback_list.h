#pragma once
// An ordered list of callbacks, called in the order they were added. Calling works on a copy,
// so a callback may add, remove or clear listeners while the list runs. A listener may be
// added in a later band: bands run lowest first, each in the order added, so a listener that
// must come after all others says so instead of relying on who subscribed first.

#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener to `band` (0 unless told); the id removes it again.
    uint64_t Add(Fn fn, int band = 0) {
        auto at = entries_.end();
        while (at != entries_.begin() && std::prev(at)->band > band) --at;
        entries_.insert(at, {++lastId_, band, std::move(fn)});
        return lastId_;
    }
    void Remove(uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    /// Calls every listener, band by band.
    void Invoke(Args... args) const {
        const auto copy = entries_;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }
    /// Calls only the listeners of `band`, in the order added.
    void InvokeBand(int band, Args... args) const {
        const auto copy = entries_;
        for (const Entry& e : copy)
            if (e.band == band && e.fn) e.fn(args...);
    }

private:
    struct Entry {
        uint64_t id;
        int band;
        Fn fn;
    };
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace engine
