// Registration of the interface components with the reflection table.
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

CS_ENUM(FillMethod, "Horizontal", "Vertical", "Radial360");
CS_ENUM(ImageType, "Simple", "Filled");
// The names follow the enumerators' order in text_shaper.h, UpperLeft = 0 to LowerRight = 8.
// Layout derives row and column from those values, so a reordering has to reach both.
CS_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

CS_TYPE(Image) {
    r.Field("color", &Image::color);
    r.Field("sprite", &Image::sprite);
    r.Field("imageType", &Image::type);  // "type" names the component in content files
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillAmount", &Image::fillAmount);
    r.Field("raycastTarget", &Image::raycastTarget);
}

CS_TYPE(Text) {
    r.Field("text", &Text::text);
    r.Field("font", &Text::font);
    r.Field("fontSize", &Text::fontSize);
    r.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    r.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    r.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    r.Field("alignment", &Text::alignment);
    // color and raycastTarget are inherited, so these expressions have the type of pointers to
    // members of Graphic, and Field has to accept them for Text.
    r.Field("color", &Text::color);
    r.Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
