#pragma once
// The root of an interface: widgets under a Canvas are laid out over the screen, drawn in
// hierarchy order (later siblings on top) and hit-tested in the opposite order. Canvases are
// stacked by render mode (camera canvases below overlay ones), then sortingOrder, then
// creation order. Disabling the component hides its widgets and lets input through.
//
// NOTE: the first canvas enabled creates the UISystem when the app has not added one. That
// is only safe outside system hooks (scene loads, start-up); apps add it up front.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

#include <cstdint>

namespace engine {

/// Where a canvas is drawn. Both lay out over the whole screen.
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Behaviour {
public:
    Canvas();

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Higher draws on top and catches input first. Default 0.
    int sortingOrder = 0;
    /// The object whose camera draws a camera canvas; empty means the main camera.
    Ref<Object> worldCamera;
    /// Distance of a camera canvas in front of its camera, world units. Default 100.
    float planeDistance = 100;

    /// Canvas units to screen pixels: the scaler's factor on a root canvas, else 1.
    float scaleFactor() const;
    /// True when no parent object carries a canvas.
    bool isRootCanvas() const;
    /// Stable creation sequence, the last tie-break of the stacking order.
    uint64_t sequence() const { return sequence_; }

    /// Makes the UISystem at load, even for a canvas that starts disabled.
    void Awake();
    void OnEnable();
    void OnDisable();

private:
    uint64_t sequence_;
    // Which canvas's scaler sets the factor (this one or the root above) and that scaler,
    // worked out again only when the hierarchy changed: the interface asks every frame.
    mutable uint64_t scaleSeen_ = 0;
    mutable bool scaleKnown_ = false;
    mutable const class CanvasScaler* scaler_ = nullptr;
};

}  // namespace engine
