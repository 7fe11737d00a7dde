// What renderers add to the scene dump: the colour and blend weights they draw with this
// frame, and the outline around them, which the authored fields do not show.
#include "engine/core/scene_dump.h"
#include "engine/render/highlight.h"
#include "engine/render/mesh_renderer.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
nlohmann::json Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

void WriteRendererState(Behaviour& b, nlohmann::json& live) {
    auto* renderer = dynamic_cast<MeshRenderer*>(&b);
    if (!renderer) return;
    live["color"] = Rgba(renderer->color);
    const std::span<const float> weights = renderer->blendWeights();
    if (!weights.empty()) live["blendWeights"] = std::vector<float>(weights.begin(), weights.end());
    if (const Highlight* h = Highlight::For(*renderer)) live["outlineColor"] = Rgba(h->outlineColor);
}

const bool registered = (AddLiveStateWriter(WriteRendererState), true);
}  // namespace

}  // namespace engine
