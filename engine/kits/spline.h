#pragma once
// A smooth path through settable points (Catmull-Rom, through every point), sampled into a
// polyline with its length so that positions can be asked for by the fraction of the length
// (0 = first point, 1 = last). Points are in the object's local space. Changing points marks
// the spline for a rebuild at its next frame update; RebuildImmediate does it at once.
//
//   {"type": "Spline", "points": [[0, 0, 0], [0, 5, 5], [0, 0, 10]], "samplesPerSegment": 12}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Spline : public Behaviour {
public:
    /// The control points, local metres; at least two make a path.
    std::vector<Vec3> points;
    /// Polyline samples between two points, 1..256. Default 12.
    int samplesPerSegment = 12;

    /// Rebuilds before the first frame so the path is there from the start.
    void Awake();
    /// Runs a rebuild that Rebuild asked for.
    void Update();

    /// Sets point `index` to a world position (converted to local); an index outside the
    /// points is logged and ignored.
    void SetPointWorldPosition(int index, Vec3 world);
    /// Point `index` in world space; the object's position for an index outside the points.
    Vec3 GetPointWorldPosition(int index) const;
    /// Asks for a rebuild at the next frame update.
    void Rebuild() { dirty_ = true; }
    /// Rebuilds the samples now.
    void RebuildImmediate();

    /// Local position at `fraction` of the length (clamped to 0..1).
    Vec3 EvaluateLocal(double fraction) const;
    /// Unit local direction of travel at `fraction`.
    Vec3 TangentLocal(double fraction) const;
    /// Length of the sampled path in local metres.
    float length() const { return length_; }
    /// Rises with every rebuild; users rebuild what they made from the path when it moves.
    uint64_t version() const { return version_; }
    /// Sampled polyline, local; transient until the next rebuild.
    const std::vector<Vec3>& samples() const { return samples_; }

private:
    std::vector<Vec3> samples_;
    std::vector<float> distances_;  // along the polyline, one per sample
    float length_ = 0;
    uint64_t version_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
