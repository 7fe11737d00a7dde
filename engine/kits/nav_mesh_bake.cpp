/*
 * Names a baked navigation mesh by a hash of its build input, reads and writes such files, and
 * chooses between a stored mesh and a fresh build. LoadOrBuildNavMesh turns the input into a file
 * name, reads the bytes and hands them to the mesh, and builds when any of that fails. The name
 * alone ties a file to its input, so whatever stores a mesh must name it with BakedNavMeshName
 * too.
 */
#include "engine/kits/nav_mesh_bake.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kMaxBakedBytes = uintmax_t{64} << 20;

// FNV-1a, 64 bits: stable across runs and machines of one byte order.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    // Lengths are hashed before their items, so two outlines of 3 points do not read like one of
    // 6. Widening to 64 bits feeds the same bytes on 32-bit builds.
    void Count(size_t n) {
        const uint64_t v = n;
        Bytes(&v, sizeof v);
    }
    void Outlines(const std::vector<std::vector<Vec2>>& list) {
        Count(list.size());
        for (const auto& o : list) {
            Count(o.size());
            for (Vec2 p : o) {
                Float(p.x);
                Float(p.y);
            }
        }
    }
};

}  // namespace

uint64_t NavMeshKey(const NavMeshBuildInput& in) {
    // Only the input is hashed. A change to the build stages leaves the names as they are, so
    // stored meshes must then be baked anew.
    Fnv f;
    f.Outlines(in.walkable);
    f.Outlines(in.obstacles);
    f.Float(in.height);
    f.Float(in.cellSize);
    f.Float(in.agentRadius);
    return f.h;
}

std::string BakedNavMeshName(const NavMeshBuildInput& in) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(NavMeshKey(in)));
    return std::string(kBakedNavMeshDir) + "/" + hex + ".nav";
}

bool ReadBakedNavMesh(const std::string& path, std::vector<unsigned char>& bytes,
                      std::string& error) {
    bytes.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": no baked navigation mesh";
        return false;
    }
    const uintmax_t size = fs::file_size(path, ec);
    // Checked before the resize, so an oversized file claims no memory.
    if (ec || size > kMaxBakedBytes) {
        error = path + ": " + (ec ? ec.message() : "larger than 64 MiB");
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    // The peek catches a file that grew after its size was taken.
    if (!f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
        f.peek() != std::char_traits<char>::eof()) {
        bytes.clear();
        error = path + ": cannot be read whole";
        return false;
    }
    return true;
}

bool WriteBakedNavMesh(const std::string& path, const std::vector<unsigned char>& bytes,
                       std::string& error) {
    std::error_code ec;
    // A failure here shows up below, when the temporary file cannot be written.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f.flush()) {
            error = temp + ": cannot be written";
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

NavMeshOrigin LoadOrBuildNavMesh(const std::string& assetsDir, const NavMeshBuildInput& in,
                                 NavMesh& mesh, std::string& note, std::string& error) {
    note.clear();
    std::error_code ec;
    if (NavMesh::SupportsBaked() && fs::is_directory(fs::path(assetsDir) / kBakedNavMeshDir, ec)) {
        const std::string path = (fs::path(assetsDir) / BakedNavMeshName(in)).string();
        std::vector<unsigned char> bytes;
        std::string why;
        if (ReadBakedNavMesh(path, bytes, why) && mesh.Load(bytes, why)) return NavMeshOrigin::Baked;
        // A failed read leaves bytes empty and its reason already names the path; a reason from
        // Load does not.
        note = bytes.empty() ? why : path + ": " + why;
    }
    return mesh.Build(in, error) ? NavMeshOrigin::Built : NavMeshOrigin::Failed;
}

}  // namespace engine
