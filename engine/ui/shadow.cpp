/*
 * Rewrites a vertex stream so that a displaced, recoloured copy lies under the original.
 * ModifyMesh cleans up the distance and hands the whole stream to ApplyShadow, which also works on
 * a part of it.
 */
#include "engine/ui/shadow.h"

#include "engine/core/reflect.h"
#include "engine/ui/mesh_key.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_TYPE(Shadow) {
    CS_FIELD(effectColor);
    CS_FIELD(effectDistance);
    CS_FIELD(useGraphicAlpha);
}

Vec2 Shadow::ClampedDistance() const {
    auto clamp = [](float v) {
        // std::clamp would let a NaN through; infinities also become 0, not the limit.
        if (!std::isfinite(v)) return 0.0f;
        return std::clamp(v, -kMaxEffectDistance, kMaxEffectDistance);
    };
    return {clamp(effectDistance.x), clamp(effectDistance.y)};
}

void Shadow::ModifyMesh(VertexStream& stream) {
    const Vec2 d = ClampedDistance();
    ApplyShadow(stream, ToColor32(effectColor), 0, stream.size(), d.x, d.y);
}

bool Shadow::AddMeshKey(MeshKey& key) const {
    key.Add(effectColor);
    key.Add(effectDistance);
    key.Add(useGraphicAlpha);
    return true;
}

void Shadow::ApplyShadow(VertexStream& stream, Color32 color, size_t start, size_t end, float x,
                         float y) const {
    end = std::min(end, stream.size());
    // Also keeps the unsigned end - start from wrapping around.
    if (start >= end) return;
    stream.reserve(stream.size() + (end - start));
    for (size_t i = start; i < end; ++i) {
        // The untouched vertex goes to the end and the one at i becomes the shadow, so shadows
        // come earlier in the stream. The reference is taken after push_back, which may move the
        // storage.
        stream.push_back(stream[i]);
        UIVertex& v = stream[i];
        v.position += Vec2(x, y);
        const uint8_t ownAlpha = v.color.a;
        v.color = color;
        // Alpha 128 over a vertex alpha of 128 gives 128 * 128 / 255 = 64.
        if (useGraphicAlpha) v.color.a = static_cast<uint8_t>(color.a * ownAlpha / 255);
    }
}

}  // namespace engine
