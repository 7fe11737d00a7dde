/*
 * Activates one randomly picked child and leaves the others as they are, so a child authored
 * visible would stay visible beside it. An object without children logs a warning and shows
 * nothing.
 */
#include "game/boat/random_trash.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"

#include <string>

namespace game {

void RandomTrash::Start() {
    const auto& children = gameObject().children();
    if (children.empty()) {
        engine::Log::Warning(gameObject().Path() + ": RandomTrash has no child to show");
        return;
    }
    const int count = static_cast<int>(children.size());
    const int index = engine::Random::Range(0, count);
    if (index < 0 || index >= count) return;
    children[static_cast<size_t>(index)]->SetActive(true);
}

CS_TYPE(RandomTrash) {}

}  // namespace game
