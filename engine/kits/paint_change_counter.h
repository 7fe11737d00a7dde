#pragma once
// Reports how much of the PaintableSurface on its object has been painted: the painted share
// of the mask texels that the surface covers.
//
//   {"type": "PaintChangeCounter"}

#include "engine/core/behaviour.h"

namespace engine {

class PaintChangeCounter : public Behaviour {
public:
    /// 0 (untouched) to 1 (every covered texel painted); 0 without a surface.
    float ratio() const;
};

}  // namespace engine
