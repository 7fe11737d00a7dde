#pragma once
// The renderer: meshes drawn instanced by mesh and material state, a highlight outline, blend
// shapes, and a 2D overlay on top. Everything is drawn into an off-screen target of the frame's
// size, blitted to the window at the end of the frame, so screenshots read the same pixels.
//
// Use, once per frame, all on the thread that owns the GL context:
//   BeginFrame -> SetCamera -> Submit... -> DrawWorld -> SubmitQuad/SubmitTriangles... ->
//   EndFrame -> (ReadPixels) -> Window::Swap
// NOTE: uses only what OpenGL ES 3.0 also has; shaders are written for both dialects.

#include "engine/render/mesh_data.h"
#include "engine/render/shadow_mode.h"
#include "engine/render/surface_style.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Handle of an uploaded mesh. Reads as invalid once the mesh is unloaded (generation check).
struct MeshId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 = never valid.
    bool operator==(const MeshId&) const = default;
};

/// Handle of an uploaded texture; the default value means "no texture" (plain colour).
struct TextureId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 = no texture.
    bool operator==(const TextureId&) const = default;
};

/// How a mesh instance is shaded. Instances that differ only in colour share a draw call.
struct Material {
    glm::vec4 colour{1, 1, 1, 1};  ///< RGBA 0..1; alpha < 1 draws in the transparent pass.
    bool unlit = false;            ///< true: plain colour, no lighting.
    SurfaceStyle style = SurfaceStyle::Standard;  ///< Per instance; never splits a batch.
};

/// Most blend-shape weights one instance can carry; later morph targets keep weight 0.
inline constexpr int kMaxBlendWeights = 8;

/// Optional per-instance effects of Submit.
struct DrawEffects {
    bool outline = false;                 ///< Draw the highlight outline around the mesh.
    glm::vec4 outlineColour{1, 1, 1, 1};  ///< RGBA 0..1.
    float outlineWidth = 3.0f;            ///< In pixels, constant on screen.
    /// Per morph target, usually 0..100 (not clamped; 100 = the full delta); copied by Submit.
    std::span<const float> blendWeights;
    /// Coverage mask (an Alpha8 texture): where it reads 0.5 or more the mesh is not drawn.
    /// "No texture" draws the whole mesh. Each mask draws in a batch of its own.
    TextureId mask;
    /// The mask's uv rectangle in the mesh's local x/z: (min x, min z, max x, max z).
    glm::vec4 maskRect{0, 0, 1, 1};
};

/// The sun: a directional light plus a sky-to-ground ambient, applied to lit materials.
struct DirectionalLight {
    glm::vec3 direction{-0.35f, -1.0f, -0.45f};  ///< The way the light travels; normalised.
    glm::vec3 colour{0.62f, 0.6f, 0.55f};        ///< Diffuse RGB at full facing (warm).
    glm::vec3 ambient{0.5f, 0.54f, 0.62f};       ///< Ambient on faces turned up (the sky).
    glm::vec3 groundAmbient{0.34f, 0.32f, 0.3f}; ///< Ambient on faces turned down (bounce).
};

/// One vertex of the 2D overlay: pixels with origin at the bottom-left of the frame, y up.
struct Vertex2D {
    glm::vec2 position{0, 0};      ///< Pixels.
    glm::vec2 uv{0, 0};            ///< Texture coordinates; v = 0 is the image's top row.
    glm::vec4 colour{1, 1, 1, 1};  ///< RGBA 0..1, multiplied with the texture.
};

/// A rectangle: `min` is the corner with the smallest coordinates.
struct Rect2D {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
};

/// Pixel layout of an uploaded texture. Alpha bitmaps (glyph atlases) read as white with alpha.
enum class TextureFormat { Rgba8, Alpha8 };

/// Counts of the last finished frame.
struct RenderStats {
    int drawCalls = 0;  ///< Draw commands issued (shadow casters, world, outline, overlay).
    std::int64_t triangles = 0;  ///< Triangles drawn, instances included.
    int instances = 0;           ///< Mesh instances submitted and drawn.
    int rejected = 0;            ///< Submits dropped for an invalid mesh handle.
};

class Renderer {
public:
    Renderer();
    /// Calls Shutdown: destroy the renderer before the window whose context it uses.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Lifetime.

    /// Compiles the shaders and, where the shadow mode and the GPU call for one, makes the
    /// sun's shadow map; needs the window's GL context to be current. Logs and returns false
    /// on failure (a refused shadow map only falls back to blob shadows, logged).
    bool Init();
    /// How shadows are cast, read by the next Init or Recreate. Default Auto.
    void SetShadowMode(ShadowMode mode);
    /// True while the sun's shadow map is drawn: opaque lit meshes cast shadows on everything
    /// lit, and blob shadows' spots are not needed.
    bool HasShadowMap() const;
    /// Frees every GL object; called by the destructor too. The context must still be current.
    void Shutdown();
    bool IsReady() const;
    /// Rebuilds every GL object (shaders, buffers, the frame target, each mesh and texture
    /// from the copy kept at upload) in the current context; handles stay valid. With
    /// `contextLost` the old names are dropped unreleased (a lost WebGL context freed them).
    /// False (logged) when the renderer was not ready or a piece could not be rebuilt.
    bool Recreate(bool contextLost);

    // Resources.

    /// Copies the mesh to the GPU. Returns an invalid id (logged) when the mesh fails
    /// MeshBuilder::Validate or has no triangles. The MeshData may be freed afterwards.
    MeshId Upload(const MeshData& mesh);
    void Unload(MeshId mesh);
    bool IsValid(MeshId mesh) const;
    /// Number of morph targets of an uploaded mesh, 0 for an invalid id.
    int MorphTargetCount(MeshId mesh) const;
    /// Copies a bitmap, rows from the top, 4 or 1 bytes per pixel. Returns "no texture"
    /// (logged) when the size is out of range or `pixels` is too short.
    TextureId UploadTexture(int width, int height, TextureFormat format,
                            std::span<const std::uint8_t> pixels);
    void UnloadTexture(TextureId texture);
    /// Replaces every pixel of an uploaded texture (same size and format as uploaded).
    /// Returns false (logged) for an unknown id or too few pixels.
    bool UpdateTexture(TextureId texture, std::span<const std::uint8_t> pixels);

    // One frame.

    /// Starts a frame of width x height pixels (clamped to 1..the GL limit) cleared to `clear`.
    void BeginFrame(int width, int height, glm::vec4 clear);
    /// World-to-view and view-to-clip matrices, camera position in world metres.
    void SetCamera(const glm::mat4& view, const glm::mat4& projection, glm::vec3 position);
    /// Kept across frames. Default: see DirectionalLight.
    void SetLight(const DirectionalLight& light);
    /// Seconds that drive animated surfaces (water, foam). Kept across frames; default 0.
    void SetTime(float seconds);
    /// Queues one mesh instance for DrawWorld. World matrix is object-to-world.
    void Submit(MeshId mesh, const Material& material, const glm::mat4& world,
                const DrawEffects& effects = {});
    /// Draws the queued instances: opaque, then outlines, then transparent back to front.
    void DrawWorld();
    /// Queues a 2D rectangle in pixels. `uv.min` is the uv at the rect's top-left corner and
    /// `uv.max` at its bottom-right, so {0,0}-{1,1} shows an image upright.
    void SubmitQuad(const Rect2D& rect, const Rect2D& uv, TextureId texture, glm::vec4 colour);
    /// Queues a triangle list (3 vertices each, extra vertices dropped); copied. The texture
    /// must stay loaded until EndFrame; an unknown id draws plain colour.
    void SubmitTriangles(std::span<const Vertex2D> vertices, TextureId texture);
    /// Draws the overlay in submission order and, when `present`, copies the frame to the
    /// window (scaled to `windowWidth` x `windowHeight`, or 1:1 when those are 0).
    void EndFrame(bool present = true, int windowWidth = 0, int windowHeight = 0);

    // Results.

    /// The last frame's pixels, RGBA8, top row first; empty before the first frame.
    std::vector<std::uint8_t> ReadPixels() const;
    /// Size of the current off-screen frame in pixels.
    glm::ivec2 FrameSize() const;
    /// Share of the frame's width and height the world is drawn at, 0.25..1 (default 1; NaN
    /// reads as 1), from the next BeginFrame. Below 1 the world is drawn smaller and scaled
    /// up, while the overlay keeps the frame's full size, so text stays sharp.
    void SetWorldScale(float scale);
    float WorldScale() const;
    /// Samples per pixel of the off-screen frame: 4 where the context allows, else 1.
    int Samples() const;
    RenderStats LastFrameStats() const;
    /// Waits until the GPU has finished (for benchmarks).
    void Finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
