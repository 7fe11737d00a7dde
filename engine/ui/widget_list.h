#pragma once
// Private to engine/ui: the graphics of all visible canvases in draw order with their
// frames, as the UISystem hit-tests and draws them.

#include "engine/core/handle.h"
#include "engine/ui/ui_layout.h"

#include <vector>

namespace engine {
class Canvas;
class Graphic;
class Object;
struct UIDrawList;
}  // namespace engine

namespace engine::ui_detail {

struct Widget {
    Graphic* graphic = nullptr;  // valid until the hierarchy changes
    const Canvas* canvas = nullptr;
    RectFrame frame;
    float alpha = 1;     // product of the canvas groups above
    bool blocks = true;  // no canvas group above turns raycasts off
};

/// Every enabled graphic under the active root canvases, bottom first. Canvases stack by
/// render mode (camera below overlay), sortingOrder, then creation.
void CollectWidgets(const std::vector<Ref<Canvas>>& canvases, std::vector<Widget>& out);
/// The object of the top-most widget catching input at `screen`, or null.
Object* RaycastWidgets(const std::vector<Widget>& widgets, Vec2 screen);
/// Meshes of the widgets in screen pixels.
void BuildDrawList(const std::vector<Widget>& widgets, UIDrawList& out);

}  // namespace engine::ui_detail
