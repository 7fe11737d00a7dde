/*
 * Keeps one weight per morph target of the mesh and hands them out singly or as a span. Each read
 * or write of a weight first goes through SyncWeights, which matches the array to the shape count
 * meshData() gives at that moment. Rejected writes leave the weights alone and log at most one
 * warning.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

// A negative maxBlendWeight counts as 0 and a non-finite one as 100. With a maximum of 150, a
// weight of 180 becomes 150 and NaN becomes 0.
float SkinnedMeshRenderer::Clamp(float w) const {
    const float top = std::isfinite(maxBlendWeight) ? std::max(maxBlendWeight, 0.0f) : 100.0f;
    return std::isfinite(w) ? std::clamp(w, 0.0f, top) : 0.0f;
}

int SkinnedMeshRenderer::blendShapeCount() {
    const MeshData* m = meshData();
    return m ? static_cast<int>(m->morphTargets.size()) : 0;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) {
    const MeshData* m = meshData();
    return m ? m->FindMorphTarget(name) : -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    SyncWeights();
    const int count = static_cast<int>(weights_.size());
    if (index < 0 || index >= count) {
        return Warn("blend shape index " + std::to_string(index) + " is outside 0.." +
                    std::to_string(count - 1));
    }
    if (!std::isfinite(weight)) return Warn("blend shape weight is not a number");
    weights_[static_cast<size_t>(index)] = Clamp(weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) {
    SyncWeights();
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0;
    return weights_[static_cast<size_t>(index)];
}

// The span points into weights_, so it is good only until a later call resizes that array.
std::span<const float> SkinnedMeshRenderer::blendWeights() {
    SyncWeights();
    return weights_;
}

void SkinnedMeshRenderer::SyncWeights() {
    const size_t count = static_cast<size_t>(blendShapeCount());
    if (!weightsTaken_) {
        weightsTaken_ = true;
        weights_.assign(count, 0.0f);
        const size_t n = std::min(count, blendShapeWeights.size());
        for (size_t i = 0; i < n; ++i) weights_[i] = Clamp(blendShapeWeights[i]);
    }
    // Surviving indices keep their weights when the shape count changes; added shapes start at 0.
    if (weights_.size() != count) weights_.resize(count, 0.0f);
}

void SkinnedMeshRenderer::Warn(const std::string& message) {
    // Game code may write weights every frame; one line per renderer is enough to find it.
    if (warned_) return;
    warned_ = true;
    Log::Warning("SkinnedMeshRenderer on \"" + gameObject().Path() + "\": " + message +
                 "; ignored");
}

}  // namespace engine
