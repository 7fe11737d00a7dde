#pragma once
// An ordered list of callbacks, called in the order they were added. Calling works on a copy,
// so a callback may add, remove or clear listeners while the list runs.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener; the id removes it again.
    uint64_t Add(Fn fn) {
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Remove(uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        const auto copy = entries_;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace engine
