#pragma once
// The game's drop shadow for text labels: every vertex of the label's stream gets a copy
// moved by the effect distance in the effect colour, drawn beneath the unchanged glyphs.

#include "engine/core/math.h"
#include "engine/ui/mesh_effect.h"

namespace game {

class NicerShadow : public engine::BaseMeshEffect {
public:
    /// Largest offset on either axis, canvas units.
    static constexpr float kMaxEffectDistance = 600;

    engine::Color effectColor() const { return m_EffectColor; }
    /// Stores the colour and asks the graphic to rebuild.
    void SetEffectColor(engine::Color value);
    engine::Vec2 effectDistance() const { return m_EffectDistance; }
    /// Clamps each axis to +-600; rebuilds only when the value really changes.
    void SetEffectDistance(engine::Vec2 value);
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(engine::VertexStream& stream) override;
    bool AddMeshKey(engine::MeshKey& key) const override;
    /// Appends unchanged copies of vertices [start, end) and turns the originals into shadows
    /// moved by (x, y) in `color`. Indices are clamped to the stream.
    void ApplyShadowZeroAlloc(engine::VertexStream& stream, engine::Color32 color, size_t start,
                              size_t end, float x, float y) const;
    void ApplyShadow(engine::VertexStream& stream, engine::Color32 color, size_t start,
                     size_t end, float x, float y) const;

    // Authored as effectColor, effectDistance, useGraphicAlpha.
    engine::Color m_EffectColor{0, 0, 0, 0.5f};
    engine::Vec2 m_EffectDistance{1, -1};
    bool m_UseGraphicAlpha = true;

private:
    void Rebuild() const;
};

}  // namespace game
