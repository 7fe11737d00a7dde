#pragma once
// How a surface's colour is worked out, beyond the material colour and the sun. Carried per
// instance, so styles never split a draw call.

#include <cstdint>

namespace engine {

enum class SurfaceStyle : std::uint8_t {
    Standard,   ///< "standard": the material colour, lit unless unlit.
    Water,      ///< "water": moving waves, a sky tint at grazing angles, sun glints.
    SoftDisc,   ///< "softDisc": a quad faded to a soft round spot (blob shadows).
    FoamRing,   ///< "foamRing": a quad drawn as a lapping ring (foam round floating things).
    FoamStrip,  ///< "foamStrip": a quad faded across its z, broken along its x (bank foam).
    Ground,     ///< "ground": lit, with patches and grain worked out from the world position.
    OilSheen,   ///< "oilSheen": an oil film with drifting colours; where its coverage mask is
                ///< painted the water shows, edged with foam.
};

/// Styles that fade their own edges: drawn blended whatever the colour's alpha.
constexpr bool IsSeeThrough(SurfaceStyle s) {
    return s == SurfaceStyle::SoftDisc || s == SurfaceStyle::FoamRing ||
           s == SurfaceStyle::FoamStrip || s == SurfaceStyle::OilSheen;
}

}  // namespace engine
