/*
 * Builds a widget's mesh in two stages: the graphic fills an emptied stream, then each active mesh
 * effect on the object rewrites it in turn, so a later effect sees the vertices an earlier one
 * added.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/mesh_key.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::BuildMesh(const Rect& rect, VertexStream& out) {
    out.clear();
    PopulateMesh(rect, out);
    for (BaseMeshEffect* e : gameObject().GetComponents<BaseMeshEffect>()) {
        if (e->isActiveAndEnabled()) e->ModifyMesh(out);
    }
}

bool Graphic::AddMeshKey(MeshKey&) const { return false; }

bool BaseMeshEffect::AddMeshKey(MeshKey&) const { return false; }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

}  // namespace engine
