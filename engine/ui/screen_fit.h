#pragma once
// Fitting small screen pieces (markers, edge arrows, notices, hint lines) into a usable part
// of the screen and off the rectangles that must stay visible (the player's boat, a notice).
// All in screen pixels, origin bottom-left.

#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <span>

namespace engine::ScreenFit {

/// The box of `size` centred on `centre`.
Rect Box(Vec2 centre, Vec2 size);

/// True when the rectangles share more than an edge.
bool Overlap(const Rect& a, const Rect& b);

/// True when `inner` lies within `outer`, edges included (a tolerance of 0.01 px).
bool Within(const Rect& inner, const Rect& outer);

/// `centre` moved the least so that a box of `size` lies in `area`; on an axis where the box
/// is larger than the area it is centred on the area. Not-a-number input gives the area's
/// centre on that axis.
Vec2 Inside(Vec2 centre, Vec2 size, const Rect& area);

/// Where a box of `size` wanted at `centre` goes: inside `area` (as Inside) and, when it can
/// be, off every rectangle of `keepOut`, by the shortest move that does both. When no place
/// in the area is clear of them all, the place of Inside.
Vec2 Clear(Vec2 centre, Vec2 size, const Rect& area, std::span<const Rect> keepOut);

/// The smallest rectangle holding both; an empty `a` (no width and height) gives `b`.
Rect Union(const Rect& a, const Rect& b);

}  // namespace engine::ScreenFit
