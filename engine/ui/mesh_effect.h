#pragma once
// The base of mesh effects: components that rewrite the vertex stream of the graphic on the
// same object (outline, shadow, game-made effects) every time it is built.

#include "engine/core/behaviour.h"
#include "engine/ui/ui_vertex.h"

namespace engine {

class Graphic;
class MeshKey;

class BaseMeshEffect : public Behaviour {
public:
    /// Rewrites `stream` (own space of the graphic, canvas units). Called only while the
    /// effect is enabled on an active object.
    virtual void ModifyMesh(VertexStream& stream) = 0;
    /// Adds to `key` everything ModifyMesh reads, and returns true; an effect that cannot say
    /// returns false (the default) and its graphic is built every frame.
    virtual bool AddMeshKey(MeshKey& key) const;
    /// The graphic on this object, or null.
    Graphic* graphic() const;
};

}  // namespace engine
