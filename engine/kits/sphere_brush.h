#pragma once
// The paint brush: an ellipsoid at its object's position and rotation with the radius
// stretched per axis by `scale` (the object's own scale does not enter). NearbyPainter paints
// with it.
//
//   {"type": "SphereBrush", "radius": 1.2, "scale": [2.8, 1.2, 1]}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class SphereBrush : public Behaviour {
public:
    /// Metres at scale 1. Default 1; values below 0 paint nothing.
    float radius = 1;
    /// Per-axis stretch of the radius along the object's axes. Default (1, 1, 1).
    Vec3 scale{1, 1, 1};

    /// The half sizes of the ellipsoid in metres along the object's axes.
    Vec3 Radii() const;
    /// Maps world points into the brush's unit ball (inside when the length is at most 1).
    /// False when a radius is 0 or not finite: such a brush paints nothing.
    bool WorldToUnit(Mat4& out) const;
    /// The world box around the ellipsoid.
    void WorldBounds(Vec3& min, Vec3& max) const;
};

}  // namespace engine
