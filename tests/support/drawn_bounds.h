#pragma once
// Where a widget was drawn this frame, read back from the interface's draw list.

#include "engine/ui/rect.h"

namespace engine {
class Object;
}  // namespace engine

namespace testing_support {

/// Bounds of a widget's drawn vertices this frame, screen pixels; empty when not drawn.
engine::Rect DrawnBounds(const engine::Object* o);

}  // namespace testing_support
