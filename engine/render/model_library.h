#pragma once
// Models by name: "trucks" is the file <assets>/models/trucks.glb of the current world's
// content, "trucks/Garbage Truck" its node of that name with everything below it. Read once
// and kept for the whole program, like the code-built meshes.

#include "engine/render/mesh_data.h"
#include "engine/render/model.h"

#include <string>
#include <string_view>

namespace engine {

/// A model reference as content writes it: "file" or "file/Node"; empty for none.
struct ModelRef {
    std::string name;
    bool operator==(const ModelRef&) const = default;
};

namespace ModelLibrary {
/// The models folder of the current world's content.
std::string Dir();
/// The parsed file "<Dir()>/<file>.glb"; null with `error` naming the file when the name is
/// not a plain file name, or the file is missing or broken. The pointer lives until exit.
const Model* Load(std::string_view file, std::string* error = nullptr);
/// The mesh a reference draws: the whole model in model space, or the named node and the
/// nodes below it in that node's own space. Null with `error` (naming the file, and the node
/// when it is missing). Built once per reference; lives until exit.
const MeshData* Mesh(std::string_view ref, std::string* error = nullptr);
/// Model space of node `node` of `file`'s model: where an attach point sits. False with
/// `error` when the file or the node is missing.
bool NodeMatrix(std::string_view file, std::string_view node, glm::mat4& out,
                std::string* error = nullptr);
}  // namespace ModelLibrary

}  // namespace engine
