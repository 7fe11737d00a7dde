#pragma once
// What the interface wants drawn this frame, as plain data for the renderer: one item per
// visible graphic in draw order (first item at the bottom), each a slice of one triangle
// list in screen pixels. Images come with their fill already cut; text comes as glyph
// quads after mesh effects (outline, shadow) and canvas-group alpha.

#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_vertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class UIDrawKind : uint8_t { Image = 0, Text = 1 };

struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Image;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// Canvas units to pixels; text looks sharpest rasterised at fontSize x canvasScale.
    float canvasScale = 1;
    /// Axis-aligned bounds of the widget's rectangle, pixels (before fill and effects).
    Rect screenRect;
    /// The graphic's colour with canvas-group alpha applied.
    Color color;
    /// Image: sprite resource name, empty for plain colour. Text: font resource name,
    /// empty for the default font; uv then address that font's glyph atlas.
    std::string texture;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fontSize = 0;  ///< Text: the size laid out (the best-fit choice when on).
    /// Slice of UIDrawList::vertices: a triangle list.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    Ref<Object> object;  ///< The widget's object (for tools and tests).
};

/// Rebuilt by the UISystem after LateUpdate each frame; read it during Render.
struct UIDrawList {
    Vec2 screenSize{0, 0};
    std::vector<UIDrawItem> items;
    std::vector<UIVertex> vertices;  ///< Positions in screen pixels, origin bottom-left.

    void Clear() {
        items.clear();
        vertices.clear();
    }
};

}  // namespace engine
