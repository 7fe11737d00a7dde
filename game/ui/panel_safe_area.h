#pragma once
// Fits its panel into the screen's safe area, away from notches and rounded corners. Applied
// at creation and each frame until the game starts; not followed afterwards.

#include "engine/core/behaviour.h"
#include "engine/ui/rect.h"

namespace game {

class PanelSafeArea : public engine::Behaviour {
public:
    void Awake() { Init(); }
    void Start() { Init(); }
    void Update();

    /// The screen's safe area in pixels, origin bottom-left.
    static engine::Rect GetSafeArea();
    const engine::Rect& lastSafeArea() const { return LastSafeArea; }

private:
    void Init();
    void Refresh();
    void ApplySafeArea(const engine::Rect& area);

    engine::Rect LastSafeArea{0, 0, 0, 0};
};

}  // namespace game
