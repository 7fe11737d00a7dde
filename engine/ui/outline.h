#pragma once
// An outline: four shadows at (+x, +y), (+x, -y), (-x, +y), (-x, -y) of effectDistance,
// under the unchanged glyphs: five times the vertices of the plain text. Same fields and
// defaults as Shadow.

#include "engine/ui/shadow.h"

namespace engine {

class Outline : public Shadow {
public:
    void ModifyMesh(VertexStream& stream) override;
};

}  // namespace engine
