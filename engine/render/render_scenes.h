#pragma once
// Scenes shared by the render tests and benchmarks, so both draw the same thing.

#include "engine/render/gl_renderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// A grid of mesh instances on the x/z plane seen from above at an angle.
struct InstancedField {
    std::vector<MeshId> meshes;         ///< One per kind.
    std::vector<Material> materials;    ///< One per kind.
    std::vector<glm::mat4> transforms;  ///< One per instance.
    std::vector<int> kinds;             ///< Kind of each instance.
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 eye{0};
};

/// Uploads `kinds` (clamped 1..20) mesh x material kinds and lays out `count` (clamped
/// 0..1,000,000) instances, kinds cycling, for a frame of `aspect` width / height. Kinds
/// 0..9 use ten different lit meshes, 10..19 the same meshes unlit, so every kind is its own
/// draw call.
InstancedField BuildInstancedField(Renderer& renderer, int count, int kinds, float aspect);
/// Sets the field's camera and submits every instance.
void SubmitInstancedField(Renderer& renderer, const InstancedField& field);
/// Unloads the field's meshes.
void UnloadInstancedField(Renderer& renderer, InstancedField& field);

/// A test card: a red unlit 1 m box at the origin seen face-on from +z, and a 16 px green
/// square in the top-left corner of the frame, over a blue clear colour.
struct MarkerScene {
    MeshId box;
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 eye{0, 0, 3};
};

MarkerScene BuildMarkerScene(Renderer& renderer, float aspect);
/// BeginFrame with the blue clear colour, camera set, box submitted (with `effects`),
/// DrawWorld and the green square submitted. The caller may add more, then calls EndFrame.
void DrawMarkerScene(Renderer& renderer, const MarkerScene& scene, int width, int height,
                     const DrawEffects& effects = {});

}  // namespace engine
