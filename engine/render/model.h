#pragma once
// A model read from a glTF binary (.glb) made by the art scripts: named nodes in a tree, each
// with an optional mesh in its own space. Plain data on the CPU, in the world's axes: glTF is
// right-handed (+x to the left seen from the front), the world left-handed, so x is mirrored
// on reading and a model looks the way it was built.

#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One node of a model's tree.
struct ModelNode {
    std::string name;       ///< The Blender object's name; may be empty.
    int parent = -1;        ///< Index into Model::nodes; -1 for a root.
    glm::mat4 toModel{1};   ///< Node space to model space (metres).
    int mesh = -1;          ///< Index into Model::meshes; -1 for an empty node.
};

struct Model {
    std::vector<ModelNode> nodes;   ///< Parents before their children.
    std::vector<MeshData> meshes;   ///< Each in the space of the node that carries it.

    /// Index of the first node with this name, or -1.
    int FindNode(std::string_view name) const;
    /// One mesh of the node `root` and every node below it, in that node's space; with -1
    /// the whole model in model space. Morph targets with the same name join into one; a
    /// part without a target keeps still under it.
    MeshData Flatten(int root = -1) const;
};

/// Largest .glb file read, bytes.
inline constexpr std::size_t kMaxModelBytes = std::size_t{32} << 20;
/// Most vertices one model may hold.
inline constexpr std::size_t kMaxModelVertices = std::size_t{1} << 20;

/// Reads a glTF binary. Vertex colours and base colours are multiplied into MeshData::colors
/// (as sRGB, the way content writes colours); a base-colour texture is sampled at each
/// vertex. Only triangle lists, and only what the file itself holds (no outside URIs). On
/// failure returns false with `error` saying what is wrong (without the file name).
bool ReadGlb(std::span<const std::uint8_t> bytes, Model& out, std::string& error);

}  // namespace engine
