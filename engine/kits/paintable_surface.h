#pragma once
// A surface that a brush paints away: a coverage mask over the mesh of the MeshRenderer on
// the same object, in the mesh's own planar UV space (local x and z over the mesh's bounds).
// The brush writes texels on the CPU; the renderer samples the mask and leaves painted texels
// out, so the surface disappears exactly where the brush passed. Painting one ellipsoid
// touches only the texels under it, so its cost grows with the brush, not with the mask.
//
//   {"type": "PaintableSurface", "maskWidth": 96, "maskHeight": 64}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct SurfaceMask;

class PaintableSurface : public Behaviour {
public:
    PaintableSurface();
    ~PaintableSurface() override;

    /// Mask texels along local x, 1..1024. Default 64.
    int maskWidth = 64;
    /// Mask texels along local z, 1..1024. Default 64.
    int maskHeight = 64;

    /// Builds the mask from the renderer's mesh and hands it to the renderer.
    void Awake();
    /// Takes the mask off the renderer again.
    void OnDestroy();

    /// Paints every texel whose point on the surface lies inside the ellipsoid that
    /// `worldToUnit` maps onto the unit ball. Returns the number of covered texels newly
    /// painted. `worldBoundsMin/Max` is the ellipsoid's world box, used to find the texels.
    int PaintEllipsoid(const Mat4& worldToUnit, Vec3 worldBoundsMin, Vec3 worldBoundsMax);
    /// Shows the whole surface again.
    void ClearPaint();
    /// The paint as runs of texels, row by row, starting with a shown run: "12,40,3" is 12
    /// shown, 40 painted, 3 shown. Empty before Awake or without a usable mesh.
    std::vector<int32_t> PaintRuns() const;
    /// Paints exactly the texels that `runs` (as PaintRuns gives them) marks as painted;
    /// false, with the paint unchanged, when the runs do not add up to this mask's texels.
    bool RestorePaint(const std::vector<int32_t>& runs);

    /// Texels that the mesh covers (the share counted by the ratio); 0 without a mesh.
    int64_t coveredTexels() const { return covered_; }
    /// Covered texels painted so far.
    int64_t paintedTexels() const { return painted_; }
    /// Painted share of the covered texels, 0..1; 0 for a surface that covers none.
    float paintedRatio() const;
    /// The mask; null before Awake or without a usable mesh.
    const SurfaceMask* mask() const { return mask_.get(); }
    /// Whether texel (u, v) is covered by the mesh; false outside the mask.
    bool IsCovered(int u, int v) const;
    /// The world point of the covered, unpainted texel nearest to `world` (in the surface's
    /// x/z); false when every covered texel is painted. Walks the whole mask: for planning,
    /// not for every step.
    bool NearestUnpainted(Vec3 world, Vec3& out) const;
    /// World-space box around the surface now.
    void WorldBounds(Vec3& min, Vec3& max) const;

private:
    bool Build();

    std::shared_ptr<SurfaceMask> mask_;
    std::vector<uint8_t> coverage_;  // 1 where the mesh covers the texel
    Vec3 localMin_{0, 0, 0};
    Vec3 localMax_{0, 0, 0};
    int64_t covered_ = 0;
    int64_t painted_ = 0;
};

}  // namespace engine
