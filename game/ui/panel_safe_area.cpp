/*
 * Turns the screen's safe area into anchor fractions for the panel on the same object. Init runs
 * at Awake, at Start and on each update until play begins, but the anchors are rewritten only when
 * the area has changed.
 */
#include "game/ui/panel_safe_area.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/framework/sa.h"

namespace game {

CS_TYPE(PanelSafeArea) {}

engine::Rect PanelSafeArea::GetSafeArea() { return engine::Screen::safeArea(); }

void PanelSafeArea::Init() {
    engine::RectTransform* panel = GetComponent<engine::RectTransform>();
    if (!panel) return;
    // With zero offsets the anchors alone set the panel's edges.
    panel->SetOffsetMin({0, 0});
    panel->SetOffsetMax({0, 0});
    gameObject().SetName("pan_safeArea");
    Refresh();
}

void PanelSafeArea::Update() {
    if (SA::IsGame()) {
        SetEnabled(false);
        return;
    }
    Init();
}

void PanelSafeArea::Refresh() {
    const engine::Rect area = GetSafeArea();
    if (area != LastSafeArea) ApplySafeArea(area);
}

void PanelSafeArea::ApplySafeArea(const engine::Rect& area) {
    engine::RectTransform* panel = GetComponent<engine::RectTransform>();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // No screen yet (a world without a window): try again next time.
    if (!panel || w <= 0 || h <= 0) return;
    // Stored only once the area can be applied; storing it earlier would make Refresh skip the
    // retry.
    LastSafeArea = area;
    // On a screen 2000 high, an area from y 100 with height 1800 gives anchors 0.05 and 0.95.
    panel->anchorMin = {area.x / w, area.y / h};
    panel->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

}  // namespace game
