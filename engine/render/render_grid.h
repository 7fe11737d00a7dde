#pragma once
// Mesh renderers kept by where they stand in the world's x/z plane, so that the render list
// looks at the cells a camera can see instead of every renderer of the level: its cost
// follows the view. Cells are 4 m squares grouped in 64 m blocks; a renderer sits in the
// cell under its bounding sphere's centre, and each cell and block keeps a box round what
// it holds (grown as renderers arrive, never shrunk, so it always covers them).
//
// Placement follows the transforms' move log (Transform::SetMoveLog): a moved transform
// re-places every renderer below it before the next list. Renderers with no mesh yet, a
// run-time mesh or a sphere wider than a cell are looked at every frame instead.
// NOTE: a renderer whose mesh fields change while it stays put (no move) is re-placed by a
// sweep that looks at 256 renderers a frame (all of a level of 8,000 in half a second);
// until then it is tested against the view only when its old cell is visible.

#include <vector>

namespace engine {

class Frustum;
class MeshRenderer;

namespace RenderGrid {
/// Called by every MeshRenderer when it is made; it is placed at the next Visible. Until
/// the first Visible of a world nothing is kept (headless runs).
void Add(MeshRenderer* renderer);
/// Fills `out` (cleared first) with every renderer of the current world that may reach
/// `view`, in creation order; activity and enabled flags are not checked. Valid until
/// renderers are destroyed.
void Visible(const Frustum& view, std::vector<MeshRenderer*>& out);
}  // namespace RenderGrid

}  // namespace engine
