#pragma once
// The highlight effect: an outline of constant screen width around the meshes of its object
// and, unless turned off, of everything below it. Shown while the component is enabled; game
// code recolours it freely (every frame if it likes).
//
//   {"type": "Highlight", "outlineColor": [1, 1, 1, 1]}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class MeshRenderer;

class Highlight : public Behaviour {
public:
    Highlight();

    /// RGBA 0..1. Default white.
    Color outlineColor;
    /// Pixels on screen. Default 3.
    float outlineWidth = 3;
    /// Outline the meshes of child objects too. Default true.
    bool includeChildren = true;

    /// The highlight that outlines this renderer: the nearest enabled one on its object or,
    /// with includeChildren, on a parent; null if none.
    static const Highlight* For(const MeshRenderer& renderer);
};

}  // namespace engine
