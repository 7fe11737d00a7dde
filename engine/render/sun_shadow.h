#pragma once
// Shadows from the sun through a shadow map: which frames get one, and the sun's view that
// covers what the camera sees. Plain math and names, no GL, so both are tested headless; the
// GL side is gl_shadow_map.

#include "engine/render/shadow_mode.h"

#include <glm/glm.hpp>

#include <string_view>

namespace engine {

/// True when a frame on the GL named `renderer` (GL_RENDERER) should draw a shadow map in
/// `mode`. A software rasteriser draws the whole scene a second time for the map, which costs
/// it a frame time the blob shadows do not.
bool WantsShadowMap(ShadowMode mode, std::string_view renderer);

/// Where the sun's shadow map reaches.
struct SunShadowReach {
    float groundHeight = -0.6f;  ///< Lowest surface that receives shadows, world metres.
    float receiverHeight = 6;    ///< Highest surface that receives them (decks, roofs).
    float casterHeight = 30;     ///< Casters up to this height are kept in the map.
    float maxDistance = 250;     ///< A view ray that never meets the ground stops here.
    int resolution = 2048;       ///< Texels across the map, for snapping to whole texels.
};

/// The sun's view-projection for a camera with `viewProj` (world to clip) and the sun
/// travelling along `lightDirection` (towards the ground): an orthographic box, seen from the
/// sun, holding every point the camera sees between the reach's ground and receiver heights
/// and whatever stands up to the caster height between them and the sun. Its corner moves in
/// whole texels so edges do not crawl as the camera pans. Returns false (and `out` untouched)
/// when the camera or the sun give no finite box (a sun at or below the horizon).
bool FitSunShadow(const glm::mat4& viewProj, glm::vec3 lightDirection, const SunShadowReach& reach,
                  glm::mat4& out);

}  // namespace engine
