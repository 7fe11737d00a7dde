#pragma once
// What an interface mesh is built from, as bytes: two equal keys build the same vertices, so
// the draw list keeps a widget's vertices while its key stays the same.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class MeshKey {
public:
    /// A plain value (number, enum, vector, colour, pointer), as its bytes.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& v) {
        Put(&v, sizeof v);
    }
    /// A string, with its length so that neighbouring strings cannot run together.
    void Add(std::string_view s) {
        Add(s.size());
        Put(s.data(), s.size());
    }
    void Add(const std::string& s) { Add(std::string_view(s)); }
    void Clear() { size_ = 0; }
    std::string_view bytes() const { return {buffer_.data(), size_}; }

private:
    // Written in place: keys are made for every widget every frame a window draws.
    void Put(const void* p, size_t n) {
        if (n > buffer_.size() - size_) buffer_.resize(std::max(buffer_.size() * 2, size_ + n + 64));
        if (n) std::memcpy(buffer_.data() + size_, p, n);
        size_ += n;
    }
    std::vector<char> buffer_;
    size_t size_ = 0;
};

}  // namespace engine
