#include "engine/ui/outline.h"

#include "engine/core/reflect.h"

namespace engine {

CS_TYPE(Outline) { r.Base<Shadow>(); }

void Outline::ModifyMesh(VertexStream& stream) {
    const Vec2 d = ClampedDistance();
    const Color32 c = ToColor32(effectColor);
    // Each pass shadows the stream built so far, so the glyphs end up last, drawn on top.
    const size_t n = stream.size();
    stream.reserve(n * 5);
    ApplyShadow(stream, c, 0, n, d.x, d.y);
    ApplyShadow(stream, c, n, n * 2, d.x, -d.y);
    ApplyShadow(stream, c, n * 2, n * 3, -d.x, d.y);
    ApplyShadow(stream, c, n * 3, n * 4, -d.x, -d.y);
}

}  // namespace engine
