#pragma once
// What an interface mesh is built from, as bytes: two equal keys build the same vertices, so
// the draw list keeps a widget's vertices while its key stays the same.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

struct MeshKey {
    std::string bytes;

    /// A plain value (number, enum, vector, colour, pointer), as its bytes.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& v) {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    /// A string, with its length so that neighbouring strings cannot run together.
    void Add(std::string_view s) {
        Add(s.size());
        bytes.append(s);
    }
    void Add(const std::string& s) { Add(std::string_view(s)); }
    void Clear() { bytes.clear(); }
};

}  // namespace engine
