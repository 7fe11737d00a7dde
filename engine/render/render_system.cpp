#include "engine/render/render_system.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_list.h"
#include "engine/render/runtime_mesh.h"
#include "engine/ui/font.h"
#include "engine/ui/font_shaper.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_shaper.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {

struct RenderSystem::Impl {
    Renderer* renderer = nullptr;
    bool present = true;
    RenderList list;
    // Library meshes live for the whole program, so their address is a stable key. A failed
    // upload stays in the map as an invalid id so it is reported once, not every frame.
    std::unordered_map<const MeshData*, MeshId> meshes;
    // Run-time meshes and coverage masks by serial, re-uploaded when their version moves and
    // freed once a frame goes by without them.
    struct RuntimeEntry {
        MeshId meshId;
        TextureId texture;
        uint64_t version = 0;
        uint64_t frame = 0;
        bool tried = false;  // a failed upload is not retried until the version moves
    };
    std::unordered_map<uint64_t, RuntimeEntry> runtimeMeshes;
    std::unordered_map<uint64_t, RuntimeEntry> masks;
    uint64_t frame = 0;
    std::function<TextureId(Renderer&, const UIDrawItem&)> interfaceTextures;
    std::vector<Vertex2D> overlay;
    // Glyph atlases by font; fonts belong to the text shaper, so a new shaper empties this.
    std::unordered_map<const Font*, TextureId> fontTextures;
    uint64_t fontGeneration = 0;
    // Sprites are assets of this world, which the system lives in, so their address is a
    // stable key. A failed upload is kept (as no texture) so it is reported once.
    std::unordered_map<const Sprite*, TextureId> spriteTextures;

    MeshId MeshFor(const MeshData* mesh) {
        auto it = meshes.find(mesh);
        if (it != meshes.end()) return it->second;
        const MeshId id = renderer->Upload(*mesh);
        meshes.emplace(mesh, id);
        return id;
    }

    MeshId RuntimeMeshFor(const DrawItem& item) {
        RuntimeEntry& e = runtimeMeshes[item.meshSerial];
        e.frame = frame;
        if (e.tried && e.version == item.meshVersion) return e.meshId;
        if (e.meshId.generation != 0) renderer->Unload(e.meshId);
        e.tried = true;
        // An empty mesh (a tube clipped to nothing) is simply not drawn.
        e.meshId = item.mesh->indices.empty() ? MeshId{} : renderer->Upload(*item.mesh);
        e.version = item.meshVersion;
        return e.meshId;
    }

    TextureId MaskFor(const SurfaceMask& mask) {
        RuntimeEntry& e = masks[mask.serial];
        e.frame = frame;
        const size_t needed = static_cast<size_t>(std::max(mask.width, 0)) *
                              static_cast<size_t>(std::max(mask.height, 0));
        if (needed == 0 || mask.texels.size() < needed) return {};
        if (!e.tried) {
            e.tried = true;
            e.texture = renderer->UploadTexture(mask.width, mask.height, TextureFormat::Alpha8,
                                                mask.texels);
            e.version = mask.version;
        } else if (e.texture.generation != 0 && e.version != mask.version) {
            renderer->UpdateTexture(e.texture, mask.texels);
            e.version = mask.version;
        }
        return e.texture;
    }

    void DropUnused() {
        std::erase_if(runtimeMeshes, [&](auto& kv) {
            if (kv.second.frame == frame) return false;
            if (kv.second.meshId.generation != 0) renderer->Unload(kv.second.meshId);
            return true;
        });
        std::erase_if(masks, [&](auto& kv) {
            if (kv.second.frame == frame) return false;
            if (kv.second.texture.generation != 0) renderer->UnloadTexture(kv.second.texture);
            return true;
        });
    }

    void DrawScene();
    void DrawInterface();
    TextureId TextureFor(const UIDrawItem& item);
    TextureId FontTexture(const UIDrawItem& item);
    TextureId SpriteTexture(const UIDrawItem& item);
};

namespace {

glm::vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

int PixelsOf(float v) {
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::clamp(std::lround(v), 1L, 16384L));
}

}  // namespace

RenderSystem::RenderSystem(Renderer& renderer, bool present) : impl_(std::make_unique<Impl>()) {
    impl_->renderer = &renderer;
    impl_->present = present;
}

// NOTE: uploaded meshes are not freed here; Renderer::Shutdown frees every GL object, and
// the GL context may already be gone when the world goes.
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetInterfaceTextures(
    std::function<TextureId(Renderer&, const UIDrawItem&)> lookup) {
    impl_->interfaceTextures = std::move(lookup);
}

int RenderSystem::uploadedMeshCount() const { return static_cast<int>(impl_->meshes.size()); }

void RenderSystem::Render() {
    Impl& m = *impl_;
    if (!m.renderer->IsReady()) return;
    const Vec2 screen = Input::screenSize();
    const glm::ivec2 size{PixelsOf(screen.x), PixelsOf(screen.y)};
    ++m.frame;
    BuildRenderList(m.list, m.renderer->HasShadowMap());
    m.renderer->BeginFrame(size.x, size.y, ToVec4(m.list.clearColor));
    m.DrawScene();
    m.DrawInterface();
    m.renderer->EndFrame(m.present, size.x, size.y);
    m.DropUnused();
}

void RenderSystem::Impl::DrawScene() {
    if (!list.hasCamera) return;
    renderer->SetCamera(list.view, list.projection, list.cameraPosition);
    renderer->SetTime(list.time);
    for (const DrawItem& item : list.items) {
        const MeshId id = item.meshSerial != 0 ? RuntimeMeshFor(item) : MeshFor(item.mesh);
        if (id.generation == 0) continue;
        DrawEffects fx;
        if (item.mask) {
            fx.mask = MaskFor(*item.mask);
            fx.maskRect = {item.mask->uvMin.x, item.mask->uvMin.y, item.mask->uvMax.x,
                           item.mask->uvMax.y};
        }
        fx.outline = item.outline;
        fx.outlineColour = ToVec4(item.outlineColor);
        fx.outlineWidth = item.outlineWidth;
        fx.blendWeights = item.blendWeights;
        renderer->Submit(id, Material{ToVec4(item.color), item.unlit, item.style}, item.world, fx);
    }
    renderer->DrawWorld();
}

void RenderSystem::Impl::DrawInterface() {
    UISystem* ui = UISystem::Get();
    if (!ui) return;
    const UIDrawList& draw = ui->drawList();
    for (const UIDrawItem& item : draw.items) {
        const TextureId texture = TextureFor(item);
        // Glyph quads without their atlas would show as solid blocks.
        if (item.kind == UIDrawKind::Text && texture.generation == 0) continue;
        const size_t first = item.firstVertex;
        const size_t end = std::min<size_t>(first + item.vertexCount, draw.vertices.size());
        if (first >= end) continue;
        overlay.clear();
        for (size_t i = first; i < end; ++i) {
            const UIVertex& v = draw.vertices[i];
            const Color c = ToColor(v.color);
            overlay.push_back({v.position, v.uv, ToVec4(c)});
        }
        renderer->SubmitTriangles(overlay, texture);
    }
}

TextureId RenderSystem::Impl::TextureFor(const UIDrawItem& item) {
    if (interfaceTextures) {
        const TextureId t = interfaceTextures(*renderer, item);
        if (t.generation != 0) return t;
    }
    if (item.kind == UIDrawKind::Text) return FontTexture(item);
    return item.texture.empty() ? TextureId{} : SpriteTexture(item);
}

TextureId RenderSystem::Impl::SpriteTexture(const UIDrawItem& item) {
    const Sprite* sprite = FindSprite(item.texture);
    if (!sprite) return {};
    auto it = spriteTextures.find(sprite);
    if (it != spriteTextures.end()) return it->second;
    const SpritePixels& px = sprite->pixels();
    const TextureId id = px.rgba.empty() ? TextureId{}
                                         : renderer->UploadTexture(px.width, px.height,
                                                                   TextureFormat::Rgba8, px.rgba);
    spriteTextures.emplace(sprite, id);
    return id;
}

TextureId RenderSystem::Impl::FontTexture(const UIDrawItem& item) {
    const auto* shaper = dynamic_cast<const FontShaper*>(&ActiveTextShaper());
    if (!shaper) return {};
    if (TextShaperGeneration() != fontGeneration) {
        for (auto& [font, texture] : fontTextures) renderer->UnloadTexture(texture);
        fontTextures.clear();
        fontGeneration = TextShaperGeneration();
    }
    const Font* font = shaper->FontFor(item.texture);
    if (!font) return {};
    auto it = fontTextures.find(font);
    if (it != fontTextures.end()) return it->second;
    // A failed upload is kept too (as no texture), so it is reported once.
    const FontAtlas& atlas = font->Atlas();
    const TextureId id =
        renderer->UploadTexture(atlas.width, atlas.height, TextureFormat::Alpha8, atlas.alpha);
    fontTextures.emplace(font, id);
    return id;
}

}  // namespace engine
