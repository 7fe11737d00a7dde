/*
 * Adds a drop shadow to a graphic by doubling its vertices with an offset and a colour. The
 * setters store a value and mark the graphic's vertices dirty; ModifyMesh then applies the stored
 * values when the mesh is built, and AddMeshKey puts the same values into the mesh's key.
 */
#include "game/ui/nicer_shadow.h"

#include "engine/core/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mesh_key.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// A value that is not finite becomes 0, since std::clamp would let NaN through into the vertex
// positions.
float ClampAxis(float v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -NicerShadow::kMaxEffectDistance, NicerShadow::kMaxEffectDistance);
}

}  // namespace

void NicerShadow::Rebuild() const {
    if (engine::Graphic* g = graphic()) g->SetVerticesDirty();
}

void NicerShadow::SetEffectColor(engine::Color value) {
    m_EffectColor = value;
    Rebuild();
}

void NicerShadow::SetEffectDistance(engine::Vec2 value) {
    const engine::Vec2 clamped{ClampAxis(value.x), ClampAxis(value.y)};
    const engine::Vec2 d = clamped - m_EffectDistance;
    // Compared after clamping, so asking for more than the limit when already at it causes no
    // rebuild. Changes shorter than 0.00001 units are ignored.
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    m_EffectDistance = clamped;
    Rebuild();
}

void NicerShadow::SetUseGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    Rebuild();
}

void NicerShadow::ModifyMesh(engine::VertexStream& stream) {
    // Content may author a distance beyond the range; the setter's clamp applies to it too.
    const float x = ClampAxis(m_EffectDistance.x), y = ClampAxis(m_EffectDistance.y);
    ApplyShadowZeroAlloc(stream, engine::ToColor32(m_EffectColor), 0, stream.size(), x, y);
}

// Everything ModifyMesh reads from this object must be in the key; a new field that alters the
// mesh has to be added here too.
bool NicerShadow::AddMeshKey(engine::MeshKey& key) const {
    key.Add(m_EffectColor);
    key.Add(m_EffectDistance);
    key.Add(m_UseGraphicAlpha);
    return true;
}

// Appends an untouched copy of each vertex in the range and turns the original, in place, into the
// shadow. With 6 vertices, 0 to 5 become the shadow and 6 to 11 the graphic, so the shadow comes
// first in the stream and draws beneath.
void NicerShadow::ApplyShadowZeroAlloc(engine::VertexStream& stream, engine::Color32 color,
                                       size_t start, size_t end, float x, float y) const {
    end = std::min(end, stream.size());
    if (start >= end) return;
    // Reserved up front: the copies below must not move the vertices being read.
    stream.reserve(stream.size() + (end - start));
    for (size_t i = start; i < end; ++i) {
        stream.push_back(stream[i]);
        engine::UIVertex& v = stream[i];
        v.position += engine::Vec2(x, y);
        // Read before the colour is overwritten, as the line after next needs it.
        const int ownAlpha = v.color.a;
        v.color = color;
        // Scales the shadow's alpha by the vertex's own, so a fading graphic fades its shadow: 128
        // and 128 give 64.
        if (m_UseGraphicAlpha) v.color.a = static_cast<uint8_t>(color.a * ownAlpha / 255);
    }
}

void NicerShadow::ApplyShadow(engine::VertexStream& stream, engine::Color32 color, size_t start,
                              size_t end, float x, float y) const {
    ApplyShadowZeroAlloc(stream, color, start, end, x, y);
}

CS_TYPE(NicerShadow) {
    r.Field("effectColor", &NicerShadow::m_EffectColor);
    r.Field("effectDistance", &NicerShadow::m_EffectDistance);
    r.Field("useGraphicAlpha", &NicerShadow::m_UseGraphicAlpha);
}

}  // namespace game
