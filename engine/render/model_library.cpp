/*
 * Turns model names from content into parsed models and flattened meshes, and keeps both in caches
 * that live as long as the program. Load maps a plain name to a .glb path in the current world's
 * models folder, reads it and remembers the outcome. Mesh splits a reference at its first slash,
 * goes through Load and flattens the chosen part, while NodeMatrix takes a node's transform from
 * the same parsed model. The codec at the end calls Mesh while content is read, so a bad reference
 * is reported there and a good one is already built when it is next asked for.
 */
#include "engine/render/model_library.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/model_ref_codec.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Outcome of one attempt to read a file: either the model is set, or the error text is kept for
// later callers.
struct Entry {
    std::unique_ptr<Model> model;  // null when the file could not be read
    std::string error;
};

std::map<std::string, Entry, std::less<>>& Files() {
    static std::map<std::string, Entry, std::less<>> files;
    return files;
}

std::map<std::string, std::unique_ptr<MeshData>, std::less<>>& Meshes() {
    static std::map<std::string, std::unique_ptr<MeshData>, std::less<>> meshes;
    return meshes;
}

// Letters, digits, '_', '-', '.', ' ': a name can never leave the models folder.
bool PlainName(std::string_view name) {
    // Refusing a leading dot rules out "..", which the character check below would let through.
    if (name.empty() || name.front() == '.' || name.front() == ' ') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return false;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (size > kMaxModelBytes) {
        error = "is larger than 32 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::string ModelLibrary::Dir() {
    return (fs::path(ResourcesOf::Current().dir()).parent_path() / "models").string();
}

const Model* ModelLibrary::Load(std::string_view file, std::string* error) {
    if (!PlainName(file)) {
        Fail(error, "\"" + std::string(file) + "\" is not a model file name");
        return nullptr;
    }
    const std::string path = (fs::path(Dir()) / (std::string(file) + ".glb")).string();
    auto& files = Files();
    auto it = files.find(path);
    if (it == files.end()) {
        Entry e;
        std::vector<std::uint8_t> bytes;
        std::string why;
        auto model = std::make_unique<Model>();
        // Parsing runs only if the read succeeded, and both steps share one string for the reason.
        if (ReadFile(path, bytes, why) && ReadGlb(bytes, *model, why)) {
            e.model = std::move(model);
        } else {
            e.error = path + ": " + why;
            Log::Error("model: " + e.error);
        }
        // Failures are stored too: a missing file is logged once, and adding it later has no
        // effect until the program restarts.
        it = files.emplace(path, std::move(e)).first;
    }
    if (!it->second.model) Fail(error, it->second.error);
    return it->second.model.get();
}

const MeshData* ModelLibrary::Mesh(std::string_view ref, std::string* error) {
    const std::size_t slash = ref.find('/');
    // Without a slash the position is npos and this takes the whole reference. Only the first
    // slash splits, so "trucks/A/B" is node "A/B" of "trucks".
    const std::string_view file = ref.substr(0, slash);
    const std::string_view node = slash == std::string_view::npos ? "" : ref.substr(slash + 1);
    const Model* model = Load(file, error);
    if (!model) return nullptr;
    // The folder is part of the key because the same reference can mean another file in another
    // world.
    const std::string key = Dir() + "\n" + std::string(ref);
    auto& meshes = Meshes();
    if (auto it = meshes.find(key); it != meshes.end()) return it->second.get();
    // A root of -1 stands for the whole model; a named node replaces it with its index.
    int root = -1;
    if (slash != std::string_view::npos) {
        root = model->FindNode(node);
        if (root < 0) {
            Fail(error, ModelLibrary::Dir() + "/" + std::string(file) + ".glb: no node \"" +
                            std::string(node) + "\"");
            return nullptr;
        }
    }
    auto mesh = std::make_unique<MeshData>(model->Flatten(root));
    const MeshData* out = mesh.get();
    meshes.emplace(key, std::move(mesh));
    return out;
}

bool ModelLibrary::NodeMatrix(std::string_view file, std::string_view node, glm::mat4& out,
                              std::string* error) {
    const Model* model = Load(file, error);
    if (!model) return false;
    const int i = model->FindNode(node);
    if (i < 0)
        return Fail(error, Dir() + "/" + std::string(file) + ".glb: no node \"" +
                               std::string(node) + "\"");
    // Written only on success; on failure the caller's matrix keeps its old value.
    out = model->nodes[static_cast<std::size_t>(i)].toModel;
    return true;
}

}  // namespace engine

namespace engine {

void Codec<ModelRef>::Read(const nlohmann::json& j, ModelRef& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a model name (\"file\" or \"file/Node\")");
    v.name = j.get<std::string>();
    // An empty name is valid and means no model, so nothing is loaded.
    if (v.name.empty()) return;
    std::string error;
    if (!ModelLibrary::Mesh(v.name, &error)) ctx.Error("model \"" + v.name + "\": " + error);
}

void Codec<ModelRef>::Write(const ModelRef& v, nlohmann::json& out) { out = v.name; }

}  // namespace engine
