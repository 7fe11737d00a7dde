/*
 * Queues a frame's meshes and 2D triangles, draws them in batches, and keeps source data to
 * rebuild the GL objects from. A frame runs from BeginFrame through the Submit calls to EndFrame,
 * which runs DrawWorld itself if meshes are still queued. Submit sorts instances into opaque,
 * outline and transparent queues in Impl; DrawWorld joins them into one stream and walks it in
 * that same order. EndFrame then scales the world up if needed, smooths edges, draws the overlay,
 * resolves and optionally presents. Init must succeed before uploads, and all GL calls need the
 * context current.
 */
#include "engine/render/gl_renderer.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_edge_smoothing.h"
#include "engine/render/gl_frame_target.h"
#include "engine/render/gl_mesh.h"
#include "engine/render/gl_overlay.h"
#include "engine/render/gl_shader.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/slot_pool.h"
#include "engine/render/sun_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The world shader comes in one build per pass, each holding only its own shading: a
// software rasteriser runs every branch of a shader for every pixel, so one shader with the
// water and the see-through styles in it cost their work on every lit face too.
enum WorldPass : std::uint8_t { kPassStandard, kPassWater, kPassSeeThrough, kPassOil, kPassCount };

// Water and oil are tested before IsSeeThrough, so each gets its own program whatever that
// function says of them.
WorldPass PassOf(SurfaceStyle style) {
    if (style == SurfaceStyle::Water) return kPassWater;
    if (style == SurfaceStyle::OilSheen) return kPassOil;
    return IsSeeThrough(style) ? kPassSeeThrough : kPassStandard;
}

// Instances of one mesh drawn with the same shader state share a draw call; the colour rides
// along per instance.
struct BatchKey {
    // Holds the state that DrawBatch and BindMask set once per draw. A new piece of such state
    // must join the key and operator<, or instances would be drawn with another's setting. The
    // pass leads the ordering, so sorted batches change program at most once per pass.
    std::uint8_t pass = kPassStandard;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool unlit = false;
    std::uint32_t maskIndex = 0;
    std::uint32_t maskGeneration = 0;  // 0: no mask
    bool operator==(const BatchKey&) const = default;
    bool operator<(const BatchKey& o) const {
        return std::tie(pass, index, generation, unlit, maskIndex, maskGeneration) <
               std::tie(o.pass, o.index, o.generation, o.unlit, o.maskIndex, o.maskGeneration);
    }
};

struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        // The shifted fields overlap, so different keys may share a hash; operator== tells them
        // apart.
        std::uint64_t v = (std::uint64_t{k.index} << 32) ^ (std::uint64_t{k.generation} << 1) ^
                          static_cast<std::uint64_t>(k.unlit) ^
                          (std::uint64_t{k.maskIndex} << 40) ^
                          (std::uint64_t{k.maskGeneration} << 8) ^ (std::uint64_t{k.pass} << 60);
        return std::hash<std::uint64_t>{}(v);
    }
};

struct TransparentItem {
    BatchKey key;
    // Depth of the instance's origin, not of its nearest point, so large overlapping meshes are
    // ordered by their origins.
    float viewZ = 0;
    InstanceData data;
};

// A texture keeps its pixels and a mesh its data, so that a lost GL context can be rebuilt.
struct Texture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    std::vector<std::uint8_t> pixels;
};

struct MeshSlot {
    // GpuMesh has no destructor, so whoever removes a slot must call DestroyGpuMesh on it.
    GpuMesh gpu;
    MeshData source;
};

struct WorldUniforms {
    GLint viewProj = -1, viewport = -1, outline = -1, morphTargets = -1, morphVertices = -1,
          morph = -1, unlit = -1, toLight = -1, lightColour = -1, ambient = -1, masked = -1,
          mask = -1, maskRect = -1, groundAmbient = -1, eye = -1, time = -1, shadowMap = -1,
          sunViewProj = -1, shadowTexel = -1;
};

// Texels across the sun's shadow map (fewer where textures cannot be that large).
constexpr int kShadowMapSize = 2048;
// Texture units: 0 morph targets, 1 coverage mask, 2 the sun's shadow map.
constexpr int kShadowUnit = 2;

// Opaque lit meshes throw shadows; water, see-through styles, unlit marks and painted-away
// surfaces do not.
bool Casts(const BatchKey& k) {
    return k.pass == kPassStandard && !k.unlit && k.maskGeneration == 0;
}

// Keeps instance offsets and counts within GLsizei.
constexpr std::size_t kMaxInstancesPerFrame = std::size_t{1} << 22;

}  // namespace

struct Renderer::Impl {
    bool ready = false;
    int maxTextureSize = 2048;

    // GL objects.
    GLuint programs[kPassCount] = {};
    WorldUniforms passUniforms[kPassCount];
    // Uniform locations differ between programs, so code that binds a program for DrawBatch or
    // BindMask must set this as well.
    WorldUniforms u;  // of the program in use
    int pass = -1;    // in use, -1 before the first draw of a frame
    GLuint instanceBuffer = 0;
    GLuint emptyMorph = 0;
    GLuint casterProgram = 0;  // depth only, into the shadow map
    WorldUniforms casterUniforms;
    ShadowMap shadow;  // valid while the sun's shadow map is drawn
    ShadowMode shadowMode = ShadowMode::Auto;
    FrameTarget target;  // the frame: the world at full scale, and always the interface
    FrameTarget world;   // the world alone while it is drawn below full scale
    EdgeSmoothing smoothing;  // where the frame has one sample per pixel
    float worldScale = 1;
    bool scaled = false;  // this frame's world goes to `world`
    int samples = 1;
    OverlayBatcher overlay;
    SlotPool<MeshSlot> meshes;
    SlotPool<Texture> textures;

    // Frame state.
    glm::mat4 view{1}, projection{1};
    glm::vec3 eye{0};
    DirectionalLight light;
    float time = 0;
    // Lists are emptied between frames but their keys stay, which reuses the storage; SortedKeys
    // skips the empty ones.
    std::unordered_map<BatchKey, std::vector<InstanceData>, BatchKeyHash> opaque;
    std::unordered_map<BatchKey, std::vector<InstanceData>, BatchKeyHash> outlines;
    std::vector<TransparentItem> transparent;
    std::unordered_map<BatchKey, glm::vec4, BatchKeyHash> maskRects;
    // Meshes accepted by Submit since the queues were last cleared; an outline does not add to it.
    std::size_t queued = 0;
    std::vector<InstanceData> stream;
    RenderStats current, last;

    const GpuMesh* Mesh(const BatchKey& k) const {
        const MeshSlot* m = meshes.Get(k.index, k.generation);
        return m ? &m->gpu : nullptr;
    }

    // Binds the batch's coverage mask on unit 1, or switches masking off.
    void BindMask(const BatchKey& k) {
        // A mask texture that has been unloaded is not found here, and the batch is drawn
        // unmasked.
        const Texture* t = k.maskGeneration ? textures.Get(k.maskIndex, k.maskGeneration) : nullptr;
        glUniform1i(u.masked, t ? 1 : 0);
        if (!t) return;
        auto it = maskRects.find(k);
        const glm::vec4 rect = it != maskRects.end() ? it->second : glm::vec4(0, 0, 1, 1);
        glUniform4fv(u.maskRect, 1, &rect[0]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, t->name);
        // DrawBatch binds the morph texture on whichever unit is active, so unit 0 has to be
        // active again.
        glActiveTexture(GL_TEXTURE0);
    }

    void UsePass(std::uint8_t p) {
        // Skipping a repeated bind is only right while no other code changes the program, so
        // DrawWorld resets `pass` after binding programs itself.
        if (p == pass || p >= kPassCount) return;
        pass = p;
        u = passUniforms[p];
        glUseProgram(programs[p]);
    }

    // Outlines and shadow casters are extra draws of instances counted once already.
    void DrawBatch(const GpuMesh& mesh, bool unlit, bool outline, std::size_t first,
                   std::size_t count, bool again = false) {
        // `first` counts instances in the stream buffer, which must be uploaded already, and the
        // program that `u` belongs to must be in use.
        if (count == 0) return;
        glBindVertexArray(mesh.vao);
        PointInstanceAttributes(instanceBuffer, first);
        glBindTexture(GL_TEXTURE_2D, mesh.morphTexture ? mesh.morphTexture : emptyMorph);
        glUniform1i(u.unlit, unlit || outline ? 1 : 0);
        glUniform1i(u.outline, outline ? 1 : 0);
        glUniform1i(u.morphTargets, mesh.morphTargets);
        glUniform1i(u.morphVertices, mesh.vertexCount);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++current.drawCalls;
        // A mesh of 36 indices drawn for 10 instances adds 120 triangles. The product is 64-bit
        // because it can outgrow an int.
        current.triangles +=
            static_cast<std::int64_t>(mesh.indexCount / 3) * static_cast<std::int64_t>(count);
        if (!outline && !again) current.instances += static_cast<int>(count);
    }

    void ClearQueues() {
        for (auto& [key, list] : opaque) list.clear();
        for (auto& [key, list] : outlines) list.clear();
        transparent.clear();
        maskRects.clear();
        queued = 0;
    }
};

namespace {

// Sorted keys of the non-empty batches, so the draw order does not depend on hashing.
std::vector<BatchKey> SortedKeys(
    const std::unordered_map<BatchKey, std::vector<InstanceData>, BatchKeyHash>& batches) {
    std::vector<BatchKey> keys;
    for (const auto& [key, list] : batches) {
        if (!list.empty()) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

WorldUniforms UniformsOf(GLuint p) {
    // A program drops the uniforms it has no use for; those read as -1 and are ignored.
    const auto At = [p](const char* name) { return glGetUniformLocation(p, name); };
    // Filled by position, so this list must keep the declaration order of WorldUniforms.
    return {At("uViewProj"),      At("uViewport"),      At("uOutline"),    At("uMorphTargets"),
            At("uMorphVertices"), At("uMorph"),         At("uUnlit"),      At("uToLight"),
            At("uLightColour"),   At("uAmbient"),       At("uMasked"),     At("uMask"),
            At("uMaskRect"),      At("uGroundAmbient"), At("uEye"),        At("uTime"),
            At("uShadowMap"),     At("uSunViewProj"),   At("uShadowTexel")};
}

std::string RendererName() {
    // glGetString returns null on an error, and building a std::string from null is undefined.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

int ChooseSamples() {
    GLint most = 0;
    // A failed query leaves the zero in place, which leads to one sample.
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return SampleCountFor(name ? name : "", most);
}

bool FiniteMatrix(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

// Makes the GL texture of `t` from its kept pixels and sets `t.name`.
void CreateTextureObject(Texture& t) {
    const std::size_t texels = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without padding. A 3-pixel alpha row is 3 bytes, and GL's default alignment
    // of 4 would skip one byte per row and shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format == TextureFormat::Rgba8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels.data());
    } else if (!kGlHasTextureSwizzle) {
        // Without swizzles the alpha bitmap is widened to white RGBA here instead.
        std::vector<std::uint8_t> rgba(texels * 4, 255);
        for (std::size_t i = 0; i < texels; ++i) rgba[i * 4 + 3] = t.pixels[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     t.pixels.data());
        // An alpha bitmap samples as white with the bitmap in alpha, so text takes its colour
        // from the vertices.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Shutdown deletes GL objects, so the context must still be current when an initialised renderer
// is destroyed.
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init() {
    if (impl_->ready) return true;
    Impl& s = *impl_;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    if (WantsShadowMap(s.shadowMode, RendererName())) {
        // Without a depth texture or its pass the blob shadows stand in; the game looks the
        // same otherwise.
        s.casterProgram = BuildProgram("shadow casters", kWorldVertexShader,
                                       kShadowCasterFragmentShader);
        // The order of the test matters: no map is created when the program failed. The size is
        // 2048, or the texture limit where that is smaller.
        if (!s.casterProgram || !s.shadow.Create(std::min(kShadowMapSize, s.maxTextureSize))) {
            Log::Warning("render: no shadow map on this GPU; blob shadows instead");
            if (s.casterProgram) glDeleteProgram(s.casterProgram);
            s.casterProgram = 0;
            s.shadow.Destroy();
        }
        s.casterUniforms = UniformsOf(s.casterProgram);
    }
    const std::string shadowDefine =
        std::string("#define SHADOW_MAP ") + (s.shadow.IsValid() ? "1" : "0") + "\n";
    bool built = true;
    for (int p = 0; p < kPassCount; ++p) {
        // The enum's number goes into the shader text, so reordering WorldPass changes which
        // shading each program is built with.
        const std::string fragment = shadowDefine + "#define WORLD_PASS " + std::to_string(p) +
                                     "\n" + kWorldFragmentShader;
        s.programs[p] = BuildProgram("world", kWorldVertexShader, fragment);
        built = built && s.programs[p] != 0;
    }
    if (!built && s.shadow.IsValid()) {
        // A shader that cannot read the map still leaves the blob shadows.
        Log::Warning("render: the lit shaders do not build with the shadow map; "
                     "blob shadows instead");
        // Programs that did build are dropped as well, since all passes must agree on whether
        // there is a shadow map.
        for (GLuint& p : s.programs) {
            if (p) glDeleteProgram(p);
            p = 0;
        }
        glDeleteProgram(s.casterProgram);
        s.casterProgram = 0;
        s.shadow.Destroy();
        built = true;
        for (int p = 0; p < kPassCount; ++p) {
            const std::string fragment = "#define SHADOW_MAP 0\n#define WORLD_PASS " +
                                         std::to_string(p) + "\n" + kWorldFragmentShader;
            s.programs[p] = BuildProgram("world", kWorldVertexShader, fragment);
            built = built && s.programs[p] != 0;
        }
    }
    if (!built || !s.overlay.Init()) {
        Log::Error("render: renderer not ready, shaders failed");
        Shutdown();
        return false;
    }
    // Locations belong to one linked program, so they are read only after the fallback above has
    // settled which programs stay.
    for (int k = 0; k < kPassCount; ++k) s.passUniforms[k] = UniformsOf(s.programs[k]);
    s.samples = ChooseSamples();
    // This is only a starting value for the frame target: BeginFrame sets its count again,
    // depending on the world's scale.
    s.target.SetSamples(s.samples);
    s.world.SetSamples(s.samples);
    glGenBuffers(1, &s.instanceBuffer);
    // Meshes without morph targets still need a complete texture on the morph sampler.
    const float zero[4] = {0, 0, 0, 0};
    glGenTextures(1, &s.emptyMorph);
    glBindTexture(GL_TEXTURE_2D, s.emptyMorph);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, zero);
    glBindTexture(GL_TEXTURE_2D, 0);
    s.ready = true;
    return true;
}

void Renderer::Shutdown() {
    Impl& s = *impl_;
    if (!s.ready && !s.programs[0]) return;
    // The GL names live in the slots, so the objects are deleted before the pool is cleared.
    s.meshes.ForEach([](MeshSlot& m) { DestroyGpuMesh(m.gpu); });
    s.meshes.Clear();
    s.textures.ForEach([](Texture& t) { glDeleteTextures(1, &t.name); });
    s.textures.Clear();
    for (GLuint& p : s.programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
    if (s.instanceBuffer) glDeleteBuffers(1, &s.instanceBuffer);
    if (s.emptyMorph) glDeleteTextures(1, &s.emptyMorph);
    if (s.casterProgram) glDeleteProgram(s.casterProgram);
    s.instanceBuffer = s.emptyMorph = s.casterProgram = 0;
    s.shadow.Destroy();
    s.overlay.Destroy();
    s.smoothing.Destroy();
    s.target.Destroy();
    s.world.Destroy();
    s.ClearQueues();
    // ClearQueues keeps the batch keys for reuse; here the maps themselves are emptied too.
    s.opaque.clear();
    s.outlines.clear();
    s.ready = false;
}

bool Renderer::Recreate(bool contextLost) {
    Impl& s = *impl_;
    if (!s.ready) return false;
    if (contextLost) {
        // The lost context took every name with it; deleting them would only raise errors.
        s.meshes.ForEach([](MeshSlot& m) { m.gpu = GpuMesh{}; });
        s.textures.ForEach([](Texture& t) { t.name = 0; });
        std::fill(std::begin(s.programs), std::end(s.programs), 0u);
        s.instanceBuffer = s.emptyMorph = s.casterProgram = 0;
        s.shadow = ShadowMap{};
        s.overlay = OverlayBatcher{};
        s.smoothing = EdgeSmoothing{};
        // FrameTarget has no destructor, so assigning a fresh one forgets the names without a GL
        // call. Its sample count falls back to 1 until Init sets it again.
        s.target = FrameTarget{};
        s.world = FrameTarget{};
    } else {
        s.meshes.ForEach([](MeshSlot& m) { DestroyGpuMesh(m.gpu); });
        s.textures.ForEach([](Texture& t) { glDeleteTextures(1, &t.name); });
        for (GLuint p : s.programs)
            if (p) glDeleteProgram(p);
        if (s.instanceBuffer) glDeleteBuffers(1, &s.instanceBuffer);
        if (s.emptyMorph) glDeleteTextures(1, &s.emptyMorph);
        if (s.casterProgram) glDeleteProgram(s.casterProgram);
        s.casterProgram = 0;
        s.shadow.Destroy();
        s.overlay.Destroy();
        s.smoothing.Destroy();
        s.target.Destroy();
        s.world.Destroy();
    }
    s.ClearQueues();
    // Init returns at once while this is true, so it has to be cleared for the rebuild to happen.
    s.ready = false;
    if (!Init()) return false;
    bool all = true;
    // Slots are refilled in place, so ids held by callers go on working. A mesh that fails does
    // not stop the loop; the result only tells that at least one was lost.
    s.meshes.ForEach([&](MeshSlot& m) {
        std::string error;
        if (!CreateGpuMesh(m.source, s.maxTextureSize, m.gpu, &error)) {
            Log::Error("render: mesh lost in the rebuild: " + error);
            all = false;
        }
    });
    s.textures.ForEach([](Texture& t) { CreateTextureObject(t); });
    return all;
}

bool Renderer::IsReady() const { return impl_->ready; }

// Read only by Init, so on a running renderer a change waits for the next Recreate.
void Renderer::SetShadowMode(ShadowMode mode) { impl_->shadowMode = mode; }

bool Renderer::HasShadowMap() const { return impl_->ready && impl_->shadow.IsValid(); }

MeshId Renderer::Upload(const MeshData& mesh) {
    Impl& s = *impl_;
    if (!s.ready) {
        Log::Error("render: Upload before Init");
        return {};
    }
    std::string error;
    // Must come first: CreateGpuMesh indexes normals, colours and morph deltas by vertex without
    // checking their lengths.
    if (!MeshBuilder::Validate(mesh, &error)) {
        Log::Error("render: mesh refused: " + error);
        return {};
    }
    if (mesh.indices.empty()) {
        Log::Error("render: mesh refused: indices: no triangles");
        return {};
    }
    if (mesh.morphTargets.size() > static_cast<std::size_t>(kMaxBlendWeights)) {
        Log::Warning("render: mesh has " + std::to_string(mesh.morphTargets.size()) +
                     " morph targets; only the first " + std::to_string(kMaxBlendWeights) +
                     " can be weighted");
    }
    GpuMesh gpu;
    if (!CreateGpuMesh(mesh, s.maxTextureSize, gpu, &error)) {
        Log::Error("render: mesh refused: " + error);
        return {};
    }
    // On success the pool's slot holds the GL names and a copy of the mesh for rebuilding. If the
    // pool refuses, the names are still owned here and are deleted below.
    auto key = s.meshes.Add({gpu, mesh});
    if (!key) {
        DestroyGpuMesh(gpu);
        return {};
    }
    return {key->index, key->generation};
}

void Renderer::Unload(MeshId mesh) {
    Impl& s = *impl_;
    // An id that is unknown or already unloaded yields no slot, and the call does nothing.
    auto slot = s.meshes.Remove(mesh.index, mesh.generation);
    if (!slot) return;
    DestroyGpuMesh(slot->gpu);
    // Every batch of the mesh goes, whatever its shading or mask.
    auto same = [&](const auto& kv) {
        return kv.first.index == mesh.index && kv.first.generation == mesh.generation;
    };
    // Erased rather than cleared: the maps keep their keys from frame to frame, so those of
    // unloaded meshes would pile up. Instances already queued this frame are dropped with them.
    std::erase_if(s.opaque, same);
    std::erase_if(s.outlines, same);
    std::erase_if(s.transparent, [&](const TransparentItem& t) {
        return t.key.index == mesh.index && t.key.generation == mesh.generation;
    });
}

bool Renderer::IsValid(MeshId mesh) const {
    return impl_->meshes.Get(mesh.index, mesh.generation) != nullptr;
}

int Renderer::MorphTargetCount(MeshId mesh) const {
    const MeshSlot* m = impl_->meshes.Get(mesh.index, mesh.generation);
    // The authored count, which can be higher than the number of targets Submit can weight.
    return m ? m->gpu.morphTargetsAuthored : 0;
}

TextureId Renderer::UploadTexture(int width, int height, TextureFormat format,
                                  std::span<const std::uint8_t> pixels) {
    Impl& s = *impl_;
    if (!s.ready) {
        Log::Error("render: UploadTexture before Init");
        return {};
    }
    if (width < 1 || height < 1 || width > s.maxTextureSize || height > s.maxTextureSize) {
        Log::Error("render: texture refused: size " + std::to_string(width) + "x" +
                   std::to_string(height) + " outside 1.." + std::to_string(s.maxTextureSize));
        return {};
    }
    std::size_t channels = format == TextureFormat::Rgba8 ? 4 : 1;
    // Widened before multiplying, because an int would overflow: 32768 x 32768 x 4 is 4294967296
    // bytes.
    std::size_t needed =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
    // A longer span is accepted; the bytes past `needed` are neither kept nor uploaded.
    if (pixels.size() < needed) {
        Log::Error("render: texture refused: pixels hold " + std::to_string(pixels.size()) +
                   " bytes, " + std::to_string(needed) + " needed");
        return {};
    }
    Texture t;
    t.width = width;
    t.height = height;
    t.format = format;
    t.pixels.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(needed));
    CreateTextureObject(t);
    auto key = s.textures.Add(t);
    if (!key) {
        glDeleteTextures(1, &t.name);
        return {};
    }
    return {key->index, key->generation};
}

void Renderer::UnloadTexture(TextureId texture) {
    auto t = impl_->textures.Remove(texture.index, texture.generation);
    if (t) glDeleteTextures(1, &t->name);
}

bool Renderer::UpdateTexture(TextureId texture, std::span<const std::uint8_t> pixels) {
    Texture* t = impl_->textures.Get(texture.index, texture.generation);
    if (!t) {
        Log::Error("render: UpdateTexture of an unknown texture");
        return false;
    }
    const std::size_t channels = t->format == TextureFormat::Rgba8 ? 4 : 1;
    const std::size_t needed =
        static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * channels;
    if (pixels.size() < needed) {
        Log::Error("render: UpdateTexture: pixels hold " + std::to_string(pixels.size()) +
                   " bytes, " + std::to_string(needed) + " needed");
        return false;
    }
    // The kept copy is updated along with the GL texture, or a later Recreate would bring back the
    // old picture.
    std::copy_n(pixels.begin(), needed, t->pixels.begin());
    glBindTexture(GL_TEXTURE_2D, t->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height,
                    t->format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                    pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void Renderer::BeginFrame(int width, int height, glm::vec4 clear) {
    Impl& s = *impl_;
    // Only the running counts are reset; LastFrameStats goes on reporting the finished frame until
    // EndFrame.
    s.current = {};
    s.ClearQueues();
    s.overlay.Clear();
    if (!s.ready) return;
    // A minimised window may report 0 x 0, which becomes a 1 x 1 frame.
    width = std::clamp(width, 1, s.maxTextureSize);
    height = std::clamp(height, 1, s.maxTextureSize);
    // A scale of 0.75 turns 1280 x 720 into 960 x 540. The lower bound matters for tiny frames,
    // where 1 * 0.25 would round to 0.
    const glm::ivec2 world = glm::max(
        glm::ivec2(glm::round(glm::vec2(width, height) * s.worldScale)), glm::ivec2(1));
    s.scaled = world != glm::ivec2(width, height);
    // The world blitted up cannot go into a multisampled frame; the interface needs none.
    s.target.SetSamples(s.scaled ? 1 : s.samples);
    // A failed Resize leaves the target invalid, which DrawWorld and EndFrame test, so the frame
    // is skipped.
    if (!s.target.Resize(width, height)) return;
    // Without the smaller target the world is drawn at full size straight into the frame.
    if (s.scaled && !s.world.Resize(world.x, world.y)) s.scaled = false;
    FrameTarget& first = s.scaled ? s.world : s.target;
    first.Bind();
    glViewport(0, 0, first.Size().x, first.Size().y);
    // glClear obeys the depth mask, so with writes off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Must be set before see-through meshes are submitted: Submit takes their sorting depth from this
// view, while DrawWorld draws with the view set by then.
void Renderer::SetCamera(const glm::mat4& view, const glm::mat4& projection, glm::vec3 position) {
    impl_->view = view;
    impl_->projection = projection;
    impl_->eye = position;
}

void Renderer::SetLight(const DirectionalLight& light) { impl_->light = light; }

void Renderer::SetTime(float seconds) { impl_->time = std::isfinite(seconds) ? seconds : 0.0f; }

void Renderer::Submit(MeshId mesh, const Material& material, const glm::mat4& world,
                      const DrawEffects& effects) {
    Impl& s = *impl_;
    // The matrix check also protects the sort in DrawWorld: a NaN depth would break the strict
    // ordering that std::stable_sort requires.
    if (!s.meshes.Get(mesh.index, mesh.generation) || s.queued >= kMaxInstancesPerFrame || !FiniteMatrix(world)) {
        ++s.current.rejected;
        return;
    }
    InstanceData data;
    data.world = world;
    data.colour = glm::clamp(material.colour, glm::vec4(0), glm::vec4(1));
    data.params.y = static_cast<float>(material.style);
    std::size_t weights = std::min<std::size_t>(effects.blendWeights.size(), kMaxBlendWeights);
    for (std::size_t i = 0; i < weights; ++i) {
        float w = effects.blendWeights[i];
        // Weight 5 goes to component 1 of the second vector. A non-finite weight counts as 0, so
        // it cannot spoil the vertices.
        data.weights[i / 4][static_cast<int>(i % 4)] = std::isfinite(w) ? w : 0.0f;
    }
    BatchKey key{PassOf(material.style), mesh.index, mesh.generation, material.unlit,
                 effects.mask.index, effects.mask.generation};
    if (key.maskGeneration != 0) s.maskRects[key] = effects.maskRect;
    ++s.queued;
    // Tested on the clamped colour, so an alpha above 1 counts as opaque.
    if (data.colour.a < 1.0f || IsSeeThrough(material.style)) {
        // Column 3 of the matrix is the instance's position. An origin 10 units ahead of the
        // camera gives -10.
        float viewZ = (s.view * world[3]).z;
        s.transparent.push_back({key, viewZ, data});
    } else {
        s.opaque[key].push_back(data);
    }
    if (!effects.outline) return;
    InstanceData outline = data;
    outline.colour = glm::clamp(effects.outlineColour, glm::vec4(0), glm::vec4(1));
    float width = std::isfinite(effects.outlineWidth) ? effects.outlineWidth : 0.0f;
    outline.params.x = std::clamp(width, 0.0f, 64.0f);
    outline.params.y = 0;
    // Outlines share one unlit, unmasked batch per mesh in the standard pass, whatever the mesh's
    // own style, so DrawWorld needs one program for all of them.
    s.outlines[{kPassStandard, mesh.index, mesh.generation, true, 0, 0}].push_back(outline);
}

void Renderer::DrawWorld() {
    Impl& s = *impl_;
    if (!s.ready || !s.target.IsValid() || s.queued == 0) return;
    if (s.scaled) s.world.Bind();
    // The stream offsets below are sums of these batches' sizes, so the queues must not change
    // until the drawing is done.
    std::vector<BatchKey> opaqueKeys = SortedKeys(s.opaque);
    std::vector<BatchKey> outlineKeys = SortedKeys(s.outlines);
    // Farthest first: view-space z is more negative further away.
    std::stable_sort(
        s.transparent.begin(), s.transparent.end(),
        [](const TransparentItem& a, const TransparentItem& b) { return a.viewZ < b.viewZ; });
    {
        // One instance stream for the whole world pass: opaque, outlines, transparent.
        s.stream.clear();
        // The order written here is the one the draws below count through. With opaque batches of
        // 3 and 2, one outline and two transparent items, the parts start at 0, 3, 5 and 6.
        for (const BatchKey& k : opaqueKeys) {
            s.stream.insert(s.stream.end(), s.opaque[k].begin(), s.opaque[k].end());
        }
        for (const BatchKey& k : outlineKeys) {
            s.stream.insert(s.stream.end(), s.outlines[k].begin(), s.outlines[k].end());
        }
        for (const TransparentItem& t : s.transparent) s.stream.push_back(t.data);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        // Replaces the whole storage, so the driver need not wait for draws still reading last
        // frame's instances.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(s.stream.size() * sizeof(InstanceData)),
                     s.stream.data(), GL_STREAM_DRAW);
    }
    // Zero puts every point on the map's centre, in front of the cleared depth: all in sun.
    glm::mat4 sunViewProj(0);
    if (s.shadow.IsValid()) {
        // The casters, from the sun, into the shadow map; the opaque batches lead the stream.
        SunShadowReach reach;
        reach.resolution = s.shadow.size();
        const bool fitted = FitSunShadow(s.projection * s.view, s.light.direction, reach,
                                         sunViewProj);
        // Reading a texture while drawing into it is undefined in GL, so the map is taken off its
        // sampling unit first.
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        s.shadow.BeginCasters();
        if (fitted) {
            glUseProgram(s.casterProgram);
            // The caster program is not one of the passes, so UsePass cannot select it and its
            // locations are set by hand.
            s.u = s.casterUniforms;
            glUniformMatrix4fv(s.u.viewProj, 1, GL_FALSE, &sunViewProj[0][0]);
            glUniform1i(s.u.morph, 0);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDisable(GL_BLEND);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CCW);
            // Pushed away from the sun by the slope, so lit faces do not shade themselves.
            glEnable(GL_POLYGON_OFFSET_FILL);
            // The first number scales with the polygon's slope towards the sun, the second is a
            // constant step. Too little speckles lit faces; too much detaches shadows from their
            // casters.
            glPolygonOffset(1.5f, 2.0f);
            std::size_t at = 0;
            for (const BatchKey& k : opaqueKeys) {
                const std::size_t count = s.opaque[k].size();
                const GpuMesh* m = Casts(k) ? s.Mesh(k) : nullptr;
                if (m) s.DrawBatch(*m, false, false, at, count, true);
                // Moves on past batches that cast nothing too, since their instances are in the
                // stream all the same.
                at += count;
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        FrameTarget& drawn = s.scaled ? s.world : s.target;
        // The shadow map has its own framebuffer and size, so the target and the viewport are put
        // back before the world is drawn.
        drawn.Bind();
        glViewport(0, 0, drawn.Size().x, drawn.Size().y);
    }
    {
        // Shared state. Outline widths are pixels of the frame, whatever the world's scale.
        glm::ivec2 size = s.target.Size();
        glm::mat4 viewProj = s.projection * s.view;
        // The light's direction is the way its rays travel, hence the minus sign. A zero direction
        // falls back to straight up below instead of being divided by its length.
        glm::vec3 toLight = -s.light.direction;
        float len = glm::length(toLight);
        toLight = len > 1e-6f ? toLight / len : glm::vec3(0, 1, 0);
        // Uniform values belong to a program, so each pass needs its own copy even if no batch
        // uses it this frame.
        for (int p = 0; p < kPassCount; ++p) {
            const WorldUniforms& u = s.passUniforms[p];
            glUseProgram(s.programs[p]);
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniform2f(u.viewport, static_cast<float>(size.x), static_cast<float>(size.y));
            glUniform1i(u.morph, 0);
            glUniform1i(u.mask, 1);
            glUniform1i(u.masked, 0);
            glUniform3fv(u.toLight, 1, &toLight[0]);
            glUniform3fv(u.lightColour, 1, &s.light.colour[0]);
            glUniform3fv(u.ambient, 1, &s.light.ambient[0]);
            glUniform3fv(u.groundAmbient, 1, &s.light.groundAmbient[0]);
            glUniform3fv(u.eye, 1, &s.eye[0]);
            glUniform1f(u.time, s.time);
            glUniform1i(u.shadowMap, kShadowUnit);
            glUniformMatrix4fv(u.sunViewProj, 1, GL_FALSE, &sunViewProj[0][0]);
            if (s.shadow.IsValid())
                glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(s.shadow.size()));
        }
        if (s.shadow.IsValid()) {
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, s.shadow.texture());
        }
        // The loop above left its last program bound and did not touch `s.u`; -1 makes the next
        // UsePass bind and set both.
        s.pass = -1;
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
    // Position in the stream, carried through the opaque and outline draws and on to the
    // transparent ones.
    std::size_t first = 0;
    {
        // Opaque.
        glDisable(GL_BLEND);
        glCullFace(GL_BACK);
        for (const BatchKey& k : opaqueKeys) {
            std::size_t count = s.opaque[k].size();
            s.UsePass(k.pass);
            s.BindMask(k);
            if (const GpuMesh* m = s.Mesh(k)) s.DrawBatch(*m, k.unlit, false, first, count);
            // Counts on even when the mesh is gone, or later batches would read the wrong
            // instances.
            first += count;
        }
        glUniform1i(s.u.masked, 0);
    }
    glEnable(GL_BLEND);
    s.UsePass(kPassStandard);
    // Alpha has its own factors so that a solid frame stays solid: 0.5 drawn over 1 gives 0.5 + 1
    // * 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    {
        // Outlines: the back faces of a hull pushed outwards show only around the silhouette.
        glCullFace(GL_FRONT);
        for (const BatchKey& k : outlineKeys) {
            std::size_t count = s.outlines[k].size();
            if (const GpuMesh* m = s.Mesh(k)) s.DrawBatch(*m, true, true, first, count);
            first += count;
        }
    }
    {
        // Transparent, back to front; neighbours of the same batch merge into one draw.
        glCullFace(GL_BACK);
        // Depth is still tested, so solid meshes hide what lies behind them, but it is not
        // written, so a see-through surface does not cut away another.
        glDepthMask(GL_FALSE);
        std::size_t i = 0;
        // Only neighbours merge, because joining items further apart would break the depth order.
        // Keys A, A, B, A make three draws.
        while (i < s.transparent.size()) {
            std::size_t j = i + 1;
            while (j < s.transparent.size() && s.transparent[j].key == s.transparent[i].key) ++j;
            const BatchKey& k = s.transparent[i].key;
            s.UsePass(k.pass);
            s.BindMask(k);
            // The opaque and outline instances come before these, so item i sits at `first` + i.
            if (const GpuMesh* m = s.Mesh(k)) s.DrawBatch(*m, k.unlit, false, first + i, j - i);
            i = j;
        }
        glUniform1i(s.u.masked, 0);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (s.shadow.IsValid()) {
        // Next frame draws into the map again; it must not be bound for reading then.
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    // This also zeroes `queued`, so EndFrame does not draw the world again after a direct call.
    s.ClearQueues();
}

void Renderer::SubmitQuad(const Rect2D& rect, const Rect2D& uv, TextureId texture,
                          glm::vec4 colour) {
    // Corners counter-clockwise from bottom-left; the rect's top carries uv.min.y.
    glm::vec2 a = rect.min, c = rect.max;
    // y grows upwards in the rect while v grows downwards in the image. A rect from (0, 0) to
    // (100, 20) with uv 0..1 has uv (0, 1) at its bottom-left and (0, 0) at its top-left.
    const Vertex2D bl{{a.x, a.y}, {uv.min.x, uv.max.y}, colour};
    const Vertex2D br{{c.x, a.y}, {uv.max.x, uv.max.y}, colour};
    const Vertex2D tr{{c.x, c.y}, {uv.max.x, uv.min.y}, colour};
    const Vertex2D tl{{a.x, c.y}, {uv.min.x, uv.min.y}, colour};
    const Vertex2D quad[6] = {bl, br, tr, bl, tr, tl};
    SubmitTriangles(quad, texture);
}

void Renderer::SubmitTriangles(std::span<const Vertex2D> vertices, TextureId texture) {
    Impl& s = *impl_;
    GLuint name = 0;
    // The id becomes a GL name at this point, so the texture must stay loaded until EndFrame has
    // drawn the overlay. An unknown id leaves 0, which draws plain colour.
    if (const Texture* t = s.textures.Get(texture.index, texture.generation)) name = t->name;
    s.overlay.Add(vertices, name);
}

void Renderer::EndFrame(bool present, int windowWidth, int windowHeight) {
    Impl& s = *impl_;
    if (!s.ready || !s.target.IsValid()) return;
    if (s.queued > 0) DrawWorld();
    if (s.scaled) {
        // BlitInto reads the single-sampled buffer, so the samples have to be resolved into it
        // first.
        s.world.Resolve();
        s.world.BlitInto(s.target);
        s.scaled = false;
    }
    // The world's edges only: the interface is drawn smooth already.
    if (s.target.Samples() == 1) s.smoothing.Apply(s.target);
    // The steps above can leave other framebuffers bound, and the overlay must land in the frame
    // at its full size.
    s.target.Bind();
    glViewport(0, 0, s.target.Size().x, s.target.Size().y);
    s.overlay.Draw(s.target.Size(), s.current);
    s.overlay.Clear();
    // Comes after the overlay, so that the window and ReadPixels get the interface as well as the
    // world.
    s.target.Resolve();
    if (present) {
        glm::ivec2 size = s.target.Size();
        s.target.BlitToWindow(windowWidth > 0 ? windowWidth : size.x,
                              windowHeight > 0 ? windowHeight : size.y);
    }
    // Copied last, so the overlay's draw calls are included.
    s.last = s.current;
}

std::vector<std::uint8_t> Renderer::ReadPixels() const {
    if (!impl_->ready) return {};
    return impl_->target.Read();
}

glm::ivec2 Renderer::FrameSize() const { return impl_->target.Size(); }

// Takes effect at the next BeginFrame. A scale of 0.1 becomes 0.25, and NaN or infinity gives full
// size.
void Renderer::SetWorldScale(float scale) {
    impl_->worldScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

float Renderer::WorldScale() const { return impl_->worldScale; }

// The frame target's count, so it is 1 while the world is drawn at a smaller scale, even if the
// world itself is multisampled.
int Renderer::Samples() const { return impl_->target.Samples(); }

RenderStats Renderer::LastFrameStats() const { return impl_->last; }

// Blocks until the GPU has completed the commands issued so far, so a call in the middle of normal
// drawing stalls the frame.
void Renderer::Finish() const {
    if (impl_->ready) glFinish();
}

}  // namespace engine
