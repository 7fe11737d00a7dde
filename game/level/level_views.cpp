/*
 * Resolves a view through a member pointer into the world's shared LevelViews, checking first that
 * its rig still lives.
 */
#include "game/level/level_views.h"

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

engine::WorldStatic<LevelViews> LevelViews::current;

engine::Object* LevelViews::Of(engine::Ref<engine::Object> LevelViews::*view) {
    const LevelViews& v = current.value();
    return v.rig ? (v.*view).get() : nullptr;
}

}  // namespace game
