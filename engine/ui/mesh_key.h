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
    /// Starts a key written into the buffer (bytes()).
    void Clear() {
        size_ = 0;
        checked_ = nullptr;
    }
    /// The written key; empty while checking.
    std::string_view bytes() const {
        return checked_ ? std::string_view() : std::string_view(buffer_.data(), size_);
    }
    /// Starts a key that is only compared with `old` as it is added, byte for byte, and not
    /// kept: the idle frame's check, with no stores. `old` must outlive the check.
    void Check(std::string_view old) {
        checked_ = old.data();
        checkedSize_ = old.size();
        size_ = 0;
        differs_ = old.data() == nullptr;
    }
    /// After Check: whether everything added equals `old`, to its end.
    bool Same() const { return checked_ && !differs_ && size_ == checkedSize_; }

private:
    // Written in place: keys are made for every widget every frame a window draws.
    void Put(const void* p, size_t n) {
        if (checked_) {
            // NOTE: once a difference is found the rest is not compared; Same() stays false.
            if (differs_) return;
            if (n > checkedSize_ - size_ || (n && std::memcmp(checked_ + size_, p, n) != 0)) {
                differs_ = true;
                return;
            }
            size_ += n;
            return;
        }
        if (n > buffer_.size() - size_) buffer_.resize(std::max(buffer_.size() * 2, size_ + n + 64));
        if (n) std::memcpy(buffer_.data() + size_, p, n);
        size_ += n;
    }
    std::vector<char> buffer_;
    size_t size_ = 0;  // bytes written, or compared equal while checking
    const char* checked_ = nullptr;
    size_t checkedSize_ = 0;
    bool differs_ = false;
};

}  // namespace engine
