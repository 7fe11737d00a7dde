#pragma once
// Draws the scene each frame in windowed runs: the main camera's view of every enabled mesh
// renderer and particle system, with highlight outlines and blend shapes, then the interface's
// draw list on top. Meshes go to the GPU the first time they are drawn. Headless runs never
// add this system, so they never touch GL.
//
// The app adds it once the window and renderer are up:
//   world.AddSystem<engine::RenderSystem>(renderer);
// and after each World::Frame swaps the window (and may read the frame's pixels).

#include "engine/core/world.h"

#include <functional>
#include <memory>

namespace engine {

class Renderer;
struct TextureId;
struct UIDrawItem;

class RenderSystem : public System {
public:
    /// `renderer` must be initialised and outlive the system. With `present` the frame is
    /// copied to the window at the end of Render.
    explicit RenderSystem(Renderer& renderer, bool present = true);
    ~RenderSystem() override;

    void Render() override;

    /// Textures for interface items (sprites, say) when the lookup returns one. Otherwise text
    /// uses its font's glyph atlas from the FontShaper, and images draw as plain colour.
    /// Text is skipped when neither gives a texture.
    void SetInterfaceTextures(std::function<TextureId(Renderer&, const UIDrawItem&)> lookup);

    /// Number of meshes uploaded so far.
    int uploadedMeshCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
