#pragma once
// An interface image: colour, sprite, fill amount and whether it catches pointer input.
// Laid out by its object's RectTransform; drawn by the renderer when there is one.

#include "engine/ui/graphic.h"

#include <string>

namespace engine {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
/// Simple stretches the sprite over the rect; Sliced keeps the sprite's border corners at
/// their size and stretches the middle (rounded panels and buttons of any size).
enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };

class Image : public Graphic {
public:
    // color and raycastTarget come from Graphic (opaque white, true).
    std::string sprite;  ///< Resource name of a sprite, empty for a plain rectangle.
    ImageType type = ImageType::Simple;  ///< Authored as "imageType" ("type" names components).
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  ///< 0..1 (clamped when drawn), used when type is Filled.
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  ///< Radial360 sweep direction.
    /// Simple images: keep the sprite's width to height, centred in the rect. Default false.
    bool preserveAspect = false;
    /// Sliced images: sprite pixels per canvas unit of the border; 2 halves the corners.
    float pixelsPerUnitMultiplier = 1;

    void PopulateMesh(const Rect& rect, VertexStream& out) override;
    bool AddMeshKey(MeshKey& key) const override;
};

}  // namespace engine
