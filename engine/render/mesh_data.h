#pragma once
// A mesh on the CPU side: what builders make and what the renderer uploads. Plain data, no GL.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A blend shape: a named set of position offsets, one per vertex, in metres at weight 100.
struct MorphTarget {
    std::string name;                       ///< e.g. "fill"; looked up by name or by index.
    std::vector<glm::vec3> positionDeltas;  ///< Same length as MeshData::positions.
};

/// Triangle list mesh in metres, y up, counter-clockwise front faces.
struct MeshData {
    std::vector<glm::vec3> positions;       ///< One per vertex.
    std::vector<glm::vec3> normals;         ///< Unit length, one per vertex.
    std::vector<std::uint32_t> indices;     ///< Three per triangle, each < positions.size().
    /// Optional RGBA 0..1 per vertex, multiplied with the material colour; empty = white.
    std::vector<glm::vec4> colors;
    std::vector<MorphTarget> morphTargets;  ///< Optional blend shapes, in authored order.

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    /// Index of the morph target with this name, or -1 when there is none.
    int FindMorphTarget(std::string_view name) const {
        for (std::size_t i = 0; i < morphTargets.size(); ++i) {
            if (morphTargets[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace engine
