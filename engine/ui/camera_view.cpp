/*
 * Holds the main camera's view in world statics and projects world points to screen pixels with it
 * or any other CameraView.
 */
#include "engine/ui/camera_view.h"

#include "engine/core/world_static.h"
#include "engine/ui/screen.h"

#include <cmath>

namespace engine {

namespace {
WorldStatic<CameraView> gMain;
// A separate flag, since an identity view could also have been set on purpose.
WorldStatic<bool> gHasMain;
}  // namespace

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
    Vec4 vp = viewport;
    if (vp.z <= 0 || vp.w <= 0)
        vp = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vec4 clip = viewProjection * Vec4(world, 1);
    const Vec2 centre(vp.x + vp.z * 0.5f, vp.y + vp.w * 0.5f);
    if (std::abs(clip.w) < 1e-7f || !std::isfinite(clip.w)) return {centre, 0};
    // In an 800 x 600 viewport at the origin, ndc (0.5, -0.5) lands at (400 + 200, 300 - 150) =
    // (600, 150).
    const Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
    return {centre + ndc * Vec2(vp.z, vp.w) * 0.5f, clip.w};
}

const CameraView& CameraView::Main() { return gMain.value(); }

void CameraView::SetMain(const CameraView& view) {
    gMain = view;
    gHasMain = true;
}

bool CameraView::HasMain() { return gHasMain; }

void CameraView::ClearMain() {
    gMain = CameraView{};
    gHasMain = false;
}

}  // namespace engine
