#pragma once
// The interface system: each frame it lays out every canvas, turns the pointers of the input
// state into pointer events on widgets (in BeginFrame, so clicks work in headless runs and
// tests), feeds typing to the focused input field, and builds the draw list when the
// renderer first asks for it after a frame's updates (headless runs never do). The widget
// tree is kept between frames and walked again only when the hierarchy changes.
//
// The app adds it up front (World::AddSystem<UISystem>()); otherwise the first canvas that
// is enabled adds it.

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/ui_draw_list.h"

#include <memory>
#include <string_view>

namespace engine {

class Canvas;
class InputField;
class Object;

class UISystem : public System {
public:
    UISystem();
    ~UISystem() override;

    /// The current world's system, added if missing; null without a world.
    static UISystem* Ensure();
    /// The current world's system, or null.
    static UISystem* Get();

    void BeginFrame() override;
    void AfterLateUpdate() override;

    /// This frame's draw list: built by the first call after the frame's LateUpdate steps,
    /// valid until the next frame.
    const UIDrawList& drawList() const;
    /// Lays out and rebuilds the draw list now (tools, tests).
    void RebuildDrawList();
    /// Widgets whose vertices were built again, over the system's life: a widget whose mesh
    /// inputs did not change keeps its vertices (tools, tests).
    uint64_t widgetsRebuilt() const;

    /// The object of the top-most graphic that catches input at a screen point, or null.
    Object* Raycast(Vec2 screen);
    /// Whether the pointer with this id is over a graphic that catches input.
    bool IsPointerOverUI(int pointerId);

    /// Pixels a press must move before drag events begin. Default 10.
    float dragThreshold = 10;
    /// Runs at the start of AfterLateUpdate, before layout: for widgets that follow the 3D
    /// scene (camera work done earlier in the frame is then visible).
    CallbackList<> beforeLayout;

    /// Type into the focused field from key names ("a", "7", "space") as well as from
    /// TypeText. A window that forwards its text events turns this off. Default true.
    bool typeFromKeyNames = true;
    /// Text typed this frame (the window's text events), UTF-8; goes to the focused field.
    void TypeText(std::string_view utf8);
    /// The input field with the keyboard focus, or null.
    InputField* focusedField() const;
    /// Moves the focus; the field losing it ends its edit. Null clears the focus.
    void SetFocus(InputField* field);

    /// Called by canvases as they are enabled and disabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
