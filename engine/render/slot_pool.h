#pragma once
// Generational slots behind MeshId and TextureId: a freed slot is reused with a new generation,
// so an old handle reads as invalid instead of reaching the new occupant.

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class SlotPool {
public:
    struct Key {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    /// Stores `value`; the returned generation is never 0. Returns nullopt when full.
    std::optional<Key> Add(T value) {
        if (!free_.empty()) {
            std::uint32_t i = free_.back();
            free_.pop_back();
            slots_[i].value = std::move(value);
            slots_[i].live = true;
            return Key{i, slots_[i].generation};
        }
        if (slots_.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        slots_.push_back({std::move(value), 1, true});
        return Key{static_cast<std::uint32_t>(slots_.size() - 1), 1};
    }

    T* Get(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size() || generation == 0) return nullptr;
        Slot& s = slots_[index];
        return s.live && s.generation == generation ? &s.value : nullptr;
    }
    const T* Get(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Get(index, generation);
    }

    /// Takes the value out; the slot's handles become invalid.
    std::optional<T> Remove(std::uint32_t index, std::uint32_t generation) {
        T* v = Get(index, generation);
        if (!v) return std::nullopt;
        Slot& s = slots_[index];
        T out = std::move(*v);
        s.value = T{};
        s.live = false;
        // A slot whose generation would wrap is retired rather than reused.
        if (s.generation < std::numeric_limits<std::uint32_t>::max()) {
            ++s.generation;
            free_.push_back(index);
        }
        return out;
    }

    template <typename F>
    void ForEach(F&& f) {
        for (Slot& s : slots_) {
            if (s.live) f(s.value);
        }
    }

    void Clear() {
        slots_.clear();
        free_.clear();
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
