#pragma once
// The level's views as the floors under the camera rig see them: the rig lists its view objects
// here when it wakes, so the boat and the level's rules switch views without including the rig.

#include "engine/core/handle.h"
#include "engine/core/world_static.h"

namespace engine {
class Behaviour;
class Object;
}  // namespace engine

namespace game {

struct LevelViews {
    /// The rig that listed the views; they count only while it lives, as the rig's own did.
    engine::Ref<engine::Behaviour> rig;
    engine::Ref<engine::Object> player;
    engine::Ref<engine::Object> tutorial;
    engine::Ref<engine::Object> end;

    /// The views of the current level scene.
    static engine::WorldStatic<LevelViews> current;

    /// The current rig's `view`, or null while no rig lives.
    static engine::Object* Of(engine::Ref<engine::Object> LevelViews::*view);
};

}  // namespace game
