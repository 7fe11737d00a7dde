#pragma once
// A mesh renderer with blend shapes (morph targets): the mesh's built-in shapes first (the
// "cargo" heap has "fill" at index 0), then the authored ones. Weights run 0 (the built
// mesh) to 100 (the shape fully applied).
//
//   {"type": "SkinnedMeshRenderer", "mesh": "sphere", "size": [1, 1, 1],
//    "blendShapes": [{"name": "filled", "scale": [1.3, 1.6, 1.3]},
//                    {"name": "empty", "scale": [1, 0.2, 1]}],
//    "blendShapeWeights": [0, 100]}

#include "engine/render/mesh_renderer.h"

#include <string_view>
#include <vector>

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// Authored shapes, after the mesh's built-in ones.
    std::vector<BlendShapeDesc> blendShapes;
    /// Authored starting weights by index; read once, when the weights are first used.
    std::vector<float> blendShapeWeights;
    /// Highest weight a shape takes, default 100. A load that may run past full (a truck
    /// filled beyond 100 before it leaves) authors more; the shape then overshoots.
    float maxBlendWeight = 100;

    /// Built-in plus authored shapes.
    int blendShapeCount();
    /// Index of the shape with this name, or -1.
    int GetBlendShapeIndex(std::string_view name);
    /// Sets a weight, clamped to 0..maxBlendWeight. An index outside 0..count-1 or a weight that is not
    /// a number is ignored with a warning (logged once per renderer).
    void SetBlendShapeWeight(int index, float weight);
    /// The weight of a shape; 0 for an index outside 0..count-1.
    float GetBlendShapeWeight(int index);

    std::span<const float> blendWeights() override;

protected:
    void DescribeExtra(MeshDesc& desc) const override { desc.blendShapes = blendShapes; }
    bool ExtraChanged(const MeshDesc& built) const override {
        return built.blendShapes != blendShapes;
    }

private:
    /// Sizes the weights to the mesh's shapes, taking the authored ones the first time.
    void SyncWeights();
    void Warn(const std::string& message);
    float Clamp(float weight) const;

    std::vector<float> weights_;
    bool weightsTaken_ = false;
    bool warned_ = false;
};

}  // namespace engine
