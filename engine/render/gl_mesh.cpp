/*
 * Turns checked mesh data into GL objects: an interleaved vertex buffer, an index buffer and, for
 * a mesh with morph targets, a float texture of deltas. CreateGpuMesh makes the texture first,
 * because that step can fail, then adds outline normals and records the layout in a vertex array.
 * The per-instance attributes are only enabled there; PointInstanceAttributes must aim them at the
 * instance buffer, with that vertex array bound, before a draw. The caller owns the names in
 * GpuMesh until DestroyGpuMesh.
 */
#include "engine/render/gl_mesh.h"

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// 40 bytes: position, normal, outline normal, colour (RGBA8).
struct GpuVertex {
    // Field order matters: the three vectors are read at byte 12 times their attribute number, so
    // a field moved or inserted here needs the pointers in CreateGpuMesh changed too.
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 outlineNormal;
    std::uint8_t colour[4];
};

// NaN and infinities count as 1 and become 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f) * 255.0f));
}

// Flat meshes split vertices at every edge; the outline needs one normal per corner position
// or the pushed-out hull would tear open along the edges.
std::vector<glm::vec3> OutlineNormals(const MeshData& mesh) {
    using Key = std::tuple<long long, long long, long long>;
    // Rounding to a grid lets corners that differ by float noise share a sum: x of 1.00001 and
    // 1.00002 both become 10000.
    auto key = [](glm::vec3 p) {
        constexpr float kGrid = 1e4f;  // 0.1 mm
        return Key{std::llround(p.x * kGrid), std::llround(p.y * kGrid), std::llround(p.z * kGrid)};
    };
    std::map<Key, glm::vec3> sums;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        sums[key(mesh.positions[i])] += mesh.normals[i];
    std::vector<glm::vec3> out;
    out.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3 n = sums[key(mesh.positions[i])];
        float len = glm::length(n);
        // Opposite normals at one position, as on a two-sided sheet, cancel to about zero; the
        // vertex then keeps its own normal instead of dividing by that length. At a cube corner
        // three face normals sum to (1, 1, 1) and give about 0.577 on each axis.
        out.push_back(len > 1e-6f ? n / len : mesh.normals[i]);
    }
    return out;
}

// Normals recomputed with the mesh's own vertex sharing, so flat stays flat and smooth smooth.
std::vector<glm::vec3> NormalsFor(const MeshData& mesh, const std::vector<glm::vec3>& positions) {
    MeshData copy;
    copy.positions = positions;
    copy.indices = mesh.indices;
    MeshBuilder::ComputeSmoothNormals(copy);
    return copy.normals;
}

// Two texels per vertex and target: position delta, then normal delta.
GLuint CreateMorphTexture(const MeshData& mesh, int targets, int maxTextureSize,
                          std::string* error) {
    std::size_t vertices = mesh.positions.size();
    std::size_t texels = vertices * static_cast<std::size_t>(targets) * 2;
    // Rounds up, so a partly filled last row is counted and the upload below can read whole rows.
    std::size_t rows = (texels + kMorphTextureWidth - 1) / kMorphTextureWidth;
    if (rows > static_cast<std::size_t>(maxTextureSize) || maxTextureSize < kMorphTextureWidth) {
        if (error) *error = "morphTargets: too many vertices x targets for a morph texture";
        return 0;
    }
    std::vector<glm::vec4> data(rows * kMorphTextureWidth, glm::vec4(0));
    // The base is recomputed too, not taken from mesh.normals, so a target that moves nothing gets
    // normal deltas of zero even where the authored normals differ from the computed ones.
    std::vector<glm::vec3> base = NormalsFor(mesh, mesh.positions);
    for (int t = 0; t < targets; ++t) {
        const auto& deltas = mesh.morphTargets[static_cast<std::size_t>(t)].positionDeltas;
        std::vector<glm::vec3> moved = mesh.positions;
        for (std::size_t v = 0; v < vertices; ++v) moved[v] += deltas[v];
        std::vector<glm::vec3> normals = NormalsFor(mesh, moved);
        for (std::size_t v = 0; v < vertices; ++v) {
            // Targets follow one another, each with two texels per vertex. With 100 vertices,
            // vertex 5 of target 2 lands on texel (200 + 5) * 2 = 410, its normal delta on 411.
            std::size_t texel = (static_cast<std::size_t>(t) * vertices + v) * 2;
            data[texel] = glm::vec4(deltas[v], 0);
            data[texel + 1] = glm::vec4(normals[v] - base[v], 0);
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texels are data to look up, not a picture to filter. The default minifying filter would
    // also demand mipmaps, which are not made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kMorphTextureWidth, static_cast<GLsizei>(rows), 0,
                 GL_RGBA, GL_FLOAT, data.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

bool CreateGpuMesh(const MeshData& mesh, int maxTextureSize, GpuMesh& out, std::string* error) {
    if (mesh.positions.size() > static_cast<std::size_t>(INT32_MAX) ||
        mesh.indices.size() > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "positions: mesh too large";
        return false;
    }
    GpuMesh gpu;
    gpu.vertexCount = static_cast<int>(mesh.positions.size());
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.morphTargetsAuthored =
        static_cast<int>(std::min<std::size_t>(mesh.morphTargets.size(), INT32_MAX));
    // Targets past the limit stay out of the texture, while the authored count is kept for callers
    // who ask.
    gpu.morphTargets = std::min(gpu.morphTargetsAuthored, kMaxBlendWeights);
    if (gpu.morphTargets > 0) {
        gpu.morphTexture = CreateMorphTexture(mesh, gpu.morphTargets, maxTextureSize, error);
        // Nothing else has been created yet, so there is nothing to free, and `out` is untouched.
        if (!gpu.morphTexture) return false;
    }
    std::vector<glm::vec3> outline = OutlineNormals(mesh);
    std::vector<GpuVertex> vertices;
    vertices.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec4 c = mesh.colors.empty() ? glm::vec4(1) : mesh.colors[i];
        vertices.push_back(
            {mesh.positions[i], mesh.normals[i], outline[i], {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}});
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GpuVertex);
    for (GLuint a : {kAttrPosition, kAttrNormal, kAttrOutlineNormal}) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a * 12)));
    }
    glEnableVertexAttribArray(kAttrVertexColour);
    glVertexAttribPointer(kAttrVertexColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, colour)));
    // A divisor of 1 steps these once per instance instead of once per vertex.
    for (GLuint a = kAttrWorld; a <= kAttrParams; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    out = gpu;
    return true;
}

void DestroyGpuMesh(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    if (mesh.morphTexture) glDeleteTextures(1, &mesh.morphTexture);
    // Zeroed names make a second call harmless.
    mesh = GpuMesh{};
}

// The pointer calls capture the buffer bound to GL_ARRAY_BUFFER at that moment. For `first` = 3
// the matrix starts at byte 384 and the colour, four columns on, at 448.
void PointInstanceAttributes(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    std::uintptr_t base = first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    // Eight vec4 columns: four of the world matrix, colour, two of weights, params.
    for (GLuint a = kAttrWorld; a <= kAttrParams; ++a) {
        std::uintptr_t offset = base + (a - kAttrWorld) * sizeof(glm::vec4);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    }
}

}  // namespace engine
