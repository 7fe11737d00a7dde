/*
 * Builds two repeatable scenes and submits them to a Renderer. An InstancedField is uploaded once,
 * can be submitted in many frames, and gives up its meshes through UnloadInstancedField; its
 * submit function neither begins nor ends the frame. The marker scene is likewise built once, but
 * DrawMarkerScene begins the frame itself and leaves ending it to the caller. Layout depends only
 * on the arguments, with nothing random, so equal arguments give equal scenes.
 */
#include "engine/render/render_scenes.h"

#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kMeshKinds = 10;

// Kinds 10 and up wrap round to the same ten meshes; the default case serves remainder 9.
MeshData KindMesh(int kind) {
    switch (kind % kMeshKinds) {
        case 0:
            return MeshBuilder::Box({1, 1, 1});
        case 1:
            return MeshBuilder::Cylinder(0.5f, 1.0f, 8);
        case 2:
            return MeshBuilder::Cone(0.5f, 1.0f, 8);
        case 3:
            return MeshBuilder::Sphere(0.5f, 1);
        case 4:
            return MeshBuilder::Barrel(0.45f, 1.0f, 10);
        case 5:
            return MeshBuilder::Bottle(0.25f, 1.0f, 8);
        case 6:
            return MeshBuilder::Log(0.2f, 1.2f, 7);
        case 7:
            return MeshBuilder::Hull(1.6f, 0.8f, 0.5f);
        case 8:
            return MeshBuilder::Truck({0.8f, 0.9f, 1.6f});
        default:
            return MeshBuilder::CargoLoad({0.8f, 0.5f, 1.2f});
    }
}

glm::vec4 KindColour(int kind) {
    static constexpr std::array<glm::vec4, kMeshKinds> palette = {{
        {0.90f, 0.30f, 0.25f, 1},
        {0.25f, 0.60f, 0.90f, 1},
        {0.95f, 0.80f, 0.20f, 1},
        {0.40f, 0.80f, 0.40f, 1},
        {0.60f, 0.40f, 0.25f, 1},
        {0.30f, 0.85f, 0.85f, 1},
        {0.55f, 0.35f, 0.20f, 1},
        {0.95f, 0.95f, 0.95f, 1},
        {0.85f, 0.50f, 0.15f, 1},
        {0.45f, 0.45f, 0.50f, 1},
    }};
    return palette[static_cast<std::size_t>(kind % kMeshKinds)];
}

}  // namespace

InstancedField BuildInstancedField(Renderer& renderer, int count, int kinds, float aspect) {
    InstancedField field;
    // The lower limit also keeps i % kinds below from dividing by zero.
    kinds = std::clamp(kinds, 1, 2 * kMeshKinds);
    count = std::clamp(count, 0, 1000000);
    for (int k = 0; k < kinds; ++k) {
        field.meshes.push_back(renderer.Upload(KindMesh(k)));
        // The second material field is the unlit flag: kinds 3 and 13 share mesh and colour, but
        // only 13 is unlit.
        field.materials.push_back({KindColour(k), k >= kMeshKinds});
    }
    // Side of the smallest square grid that holds count instances. For 10 it is 4, so extent is 8
    // and x runs from -3 to 3, with the last rows left unfilled. The minimum of 1 keeps extent
    // above zero for an empty field.
    int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    const float spacing = 2.0f;
    float extent = static_cast<float>(side) * spacing;
    field.transforms.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float x = (static_cast<float>(i % side) + 0.5f) * spacing - extent * 0.5f;
        float z = (static_cast<float>(i / side) + 0.5f) * spacing - extent * 0.5f;
        // Sixteen headings in turn, from 0 to 5.85 radians, just short of a full circle.
        float yaw = static_cast<float>(i % 16) * 0.39f;
        glm::mat4 m = glm::translate(glm::mat4(1), {x, 0, z});
        // Rotating after the translation in matrix order turns each instance about its own origin,
        // not about the centre of the grid.
        field.transforms.push_back(glm::rotate(m, yaw, {0, 1, 0}));
        field.kinds.push_back(i % kinds);
    }
    // The camera backs away as the grid grows: an extent of 8 puts the eye at (0, 10.4, 11.2) and
    // the far plane at 52.
    field.eye = {0, extent * 0.8f + 4.0f, extent * 0.9f + 4.0f};
    field.view = glm::lookAt(field.eye, glm::vec3(0), {0, 1, 0});
    field.projection =
        glm::perspective(glm::radians(50.0f), std::max(aspect, 0.01f), 0.5f, extent * 4.0f + 20.0f);
    return field;
}

void SubmitInstancedField(Renderer& renderer, const InstancedField& field) {
    renderer.SetCamera(field.view, field.projection, field.eye);
    for (std::size_t i = 0; i < field.transforms.size(); ++i) {
        auto kind = static_cast<std::size_t>(field.kinds[i]);
        renderer.Submit(field.meshes[kind], field.materials[kind], field.transforms[i]);
    }
}

// Empties only the mesh list, so a second call does nothing. Transforms and kinds remain, so the
// field must not be submitted again afterwards.
void UnloadInstancedField(Renderer& renderer, InstancedField& field) {
    for (MeshId id : field.meshes) renderer.Unload(id);
    field.meshes.clear();
}

MarkerScene BuildMarkerScene(Renderer& renderer, float aspect) {
    MarkerScene scene;
    scene.box = renderer.Upload(MeshBuilder::Box({1, 1, 1}));
    // The eye comes from the MarkerScene default, three metres out on +z.
    scene.view = glm::lookAt(scene.eye, glm::vec3(0), {0, 1, 0});
    scene.projection = glm::perspective(glm::radians(60.0f), std::max(aspect, 0.01f), 0.1f, 50.0f);
    return scene;
}

void DrawMarkerScene(Renderer& renderer, const MarkerScene& scene, int width, int height,
                     const DrawEffects& effects) {
    renderer.BeginFrame(width, height, {0, 0, 1, 1});
    renderer.SetCamera(scene.view, scene.projection, scene.eye);
    renderer.Submit(scene.box, {{1, 0, 0, 1}, true}, glm::mat4(1), effects);
    renderer.DrawWorld();
    auto h = static_cast<float>(height);
    // Quad y grows upwards here, so the top-left square spans h - 16 to h: 704 to 720 in a frame
    // 720 high.
    renderer.SubmitQuad({{0, h - 16}, {16, h}}, {{0, 0}, {1, 1}}, {}, {0, 1, 0, 1});
}

}  // namespace engine
