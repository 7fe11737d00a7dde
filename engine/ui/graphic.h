#pragma once
// The base of drawn widgets (Image, Text): a colour, whether it catches pointer input, and
// the mesh it builds in its own space each frame, which the mesh effects on the same object
// then rewrite in component order.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_vertex.h"

namespace engine {

class RectTransform;
class MeshKey;

class Graphic : public Behaviour {
public:
    Color color;                ///< Tint and alpha; default opaque white.
    bool raycastTarget = true;  ///< Catches pointer input (and blocks what lies under it).

    /// Appends this graphic's triangles for the rectangle `rect` (own space), before effects.
    virtual void PopulateMesh(const Rect& rect, VertexStream& out) = 0;
    /// Replaces `out` with PopulateMesh's triangles rewritten by every enabled mesh effect on
    /// this object, in component order.
    void BuildMesh(const Rect& rect, VertexStream& out);
    /// Adds to `key` everything PopulateMesh reads besides the rectangle, and returns true; a
    /// graphic that cannot say returns false (the default) and is built every frame.
    virtual bool AddMeshKey(MeshKey& key) const;
    /// Marks cached geometry stale; effects call it when their values change.
    virtual void SetVerticesDirty() {}
    /// The RectTransform on this object, or null.
    RectTransform* rectTransform() const;
};

}  // namespace engine
