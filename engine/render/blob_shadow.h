#pragma once
// A soft round shadow on the water (or ground) below its object, and optionally a ring of
// foam where a floating object meets the water. Cheaper than a shadow map under software GL
// and easier to read on flat low-poly shapes. Nothing is simulated: the render list places
// the spots each frame it is built, so headless runs never pay for them.
//
//   {"type": "BlobShadow", "size": [3, 8], "foam": true}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

struct RenderList;

class BlobShadow : public Behaviour {
public:
    BlobShadow();

    /// Width (object x) and length (object z) of the spot in metres, before the object's scale.
    /// Default 2 x 2.
    Vec2 size{2, 2};
    /// Darkness at the centre, 0..1. Default 0.4.
    float opacity = 0.4f;
    /// World height of the surface the spot lies on, metres. Default -0.3 (the water).
    float surfaceHeight = -0.3f;
    /// How tall the object stands, metres; the spot slides away from the sun by half of it.
    /// Default 1.
    float castHeight = 1;
    /// Also draw a foam ring while the object floats (within 1 m of the surface).
    bool foam = false;
};

/// World height above the surface at which a shadow has faded out, metres.
inline constexpr float kBlobShadowFadeHeight = 16;

/// Appends one spot (and a foam ring where due) per enabled shadow on an active object; only
/// the foam rings without `spots` (a shadow map draws the real shadows then).
void AddBlobShadows(RenderList& out, bool spots = true);

}  // namespace engine
