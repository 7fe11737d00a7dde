#pragma once
// A tube mesh generated along a Spline and drawn by the MeshRenderer on the same object. Only
// the stretch between clipStart and clipEnd (fractions of the spline's length) is built; size
// keys thicken stretches of it (a key whose start lies after its end wraps around the end).
// The mesh is rebuilt only when the spline or a setting has changed since the last build.
//
//   {"type": "TubeMesh", "spline": "Hose", "radius": 0.4, "sides": 8,
//    "sizeKeys": [{"start": 0, "end": 0.5, "blendWeight": 0, "size": 1.6}]}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Spline;
struct RuntimeMesh;

/// A stretch of thicker tube: at `blendWeight` 1 the middle of the stretch is `size` times
/// as thick, fading to the plain radius at both ends.
struct TubeSizeKey {
    static constexpr bool kIsRecord = true;
    double start = 0;        ///< Fraction of the spline, 0..1 (clamped).
    double end = 1;          ///< Fraction, 0..1 (clamped); below start wraps past 1 to 0.
    float blendWeight = 0;   ///< How much of `size` applies, usually 0..1.
    float size = 1.5f;       ///< Thickness factor at full weight.
    bool operator==(const TubeSizeKey&) const = default;
};

class TubeMesh : public Behaviour {
public:
    /// The path; this object's own Spline when left empty.
    Ref<Spline> spline;
    /// Tube radius in metres. Default 0.4.
    float radius = 0.4f;
    /// Sides around, 3..32. Default 8.
    int sides = 8;
    /// Rings along the whole spline, 2..1024 (a clipped tube gets its share). Default 48.
    int rings = 48;
    /// Visible stretch: fractions of the spline, 0..1.
    double clipStart = 0;
    double clipEnd = 1;
    /// The size modifier's keys.
    std::vector<TubeSizeKey> sizeKeys;

    void Awake();
    /// Rebuilds when something changed; after the spline's own update in the same frame.
    void LateUpdate();

    /// Sets the visible stretch, each clamped to 0..1.
    void SetClipRange(double start, double end);
    /// Key `index`, or null outside the keys.
    TubeSizeKey* Key(int index);
    /// Moves key `index` (start and end clamped to 0..1); false outside the keys.
    bool SetKey(int index, double start, double end, float blendWeight);
    /// Builds now if anything changed; returns whether it built.
    bool Refresh();
    /// Radius factor at fraction `t` from the size keys (1 where no key covers it).
    float SizeAt(double t) const;
    /// Times the mesh was built (tests).
    int buildCount() const { return builds_; }
    /// The built mesh, shared with the renderer; null before the first build.
    const RuntimeMesh* mesh() const { return mesh_.get(); }

private:
    struct Built {
        uint64_t splineVersion = 0;
        const Spline* spline = nullptr;
        float radius = 0;
        int sides = 0, rings = 0;
        double clipStart = 0, clipEnd = 0;
        std::vector<TubeSizeKey> keys;
        bool operator==(const Built&) const = default;
    };
    Spline* Path() const;
    Built Wanted() const;
    void Build(const Spline& path);

    std::shared_ptr<RuntimeMesh> mesh_;
    Built built_;
    bool hasBuilt_ = false;
    int builds_ = 0;
};

}  // namespace engine
