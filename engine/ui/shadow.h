#pragma once
// A drop shadow: each vertex of the stream gets a copy moved by effectDistance in
// effectColor; the copies come first so the unchanged glyphs are drawn over them.

#include "engine/core/math.h"
#include "engine/ui/mesh_effect.h"

namespace engine {

class Shadow : public BaseMeshEffect {
public:
    /// Largest offset on either axis, canvas units.
    static constexpr float kMaxEffectDistance = 600;

    Color effectColor{0, 0, 0, 0.5f};  ///< Default half-transparent black.
    Vec2 effectDistance{1, -1};        ///< Offset in canvas units, clamped to +-600 when used.
    bool useGraphicAlpha = true;       ///< Multiply the copy's alpha by the vertex's own.

    void ModifyMesh(VertexStream& stream) override;
    bool AddMeshKey(MeshKey& key) const override;

    /// Appends copies of vertices [start, end) and turns the originals into shadows moved by
    /// (x, y) in `color`. Indices are clamped to the stream.
    void ApplyShadow(VertexStream& stream, Color32 color, size_t start, size_t end, float x,
                     float y) const;

protected:
    Vec2 ClampedDistance() const;
};

}  // namespace engine
