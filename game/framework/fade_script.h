#pragma once
// The full-screen fade overlay of a scene. Every scene opens with a fade from black; the
// hub and the loaders fade to black before a scene change.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_static.h"
#include "engine/ui/image.h"

#include <functional>

namespace game {

class FadeScript : public engine::Behaviour {
public:
    /// The overlay of the newest scene.
    static engine::WorldStatic<engine::Ref<FadeScript>> fadeScript;

    /// Fades the current overlay to black (true) or from black (false), then calls `action`.
    /// A new fade replaces a running one; the replaced action is dropped uncalled.
    static void StartFade(bool fadeToBlack, std::function<void()> action);

    void Awake();
    void LateUpdate();
    bool animating() const { return animate; }

private:
    std::function<void()> action;
    engine::Color colorFrom, colorTo;
    engine::Ref<engine::Image> image;
    bool animate = false;
    float time = 0;
};

}  // namespace game
