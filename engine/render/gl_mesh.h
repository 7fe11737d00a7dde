#pragma once
// A mesh on the GPU: one vertex array with position, normal and outline normal, an index
// buffer, and the morph targets as a float texture read by the vertex shader.

#include "engine/render/gl_api.h"
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>

namespace engine {

/// Per-instance data streamed each frame; 128 bytes.
struct InstanceData {
    glm::mat4 world{1};
    glm::vec4 colour{1};
    glm::vec4 weights[2]{};  ///< Blend-shape weights 0..100 of morph targets 0..7.
    glm::vec4 params{0};     ///< x: outline width in pixels.
};
static_assert(sizeof(InstanceData) == 128);

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint morphTexture = 0;  ///< 0 when the mesh has no morph targets.
    GLsizei indexCount = 0;
    int vertexCount = 0;
    int morphTargets = 0;  ///< Targets on the GPU (at most kMaxBlendWeights).
    int morphTargetsAuthored = 0;
};

/// Creates the GL objects for a mesh already checked by MeshBuilder::Validate. Returns false
/// with `error` set when it does not fit the GL limits.
bool CreateGpuMesh(const MeshData& mesh, int maxTextureSize, GpuMesh& out, std::string* error);
void DestroyGpuMesh(GpuMesh& mesh);
/// Points the instance attributes of the bound vertex array at `buffer`, starting at
/// instance `first`. There is no base-instance draw in GL ES 3.0, hence the re-pointing.
void PointInstanceAttributes(GLuint buffer, std::size_t first);

}  // namespace engine
