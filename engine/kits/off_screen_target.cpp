/*
 * Keeps one shared list of enabled targets, which OnEnable and OnDisable maintain and Active
 * filters into plain pointers for immediate use.
 */
#include "engine/kits/off_screen_target.h"

#include "engine/core/reflect.h"
#include "engine/core/world_static.h"

#include <algorithm>

namespace engine {

CS_TYPE(OffScreenTarget) {
    CS_FIELD(targetColor);
    CS_FIELD(needBoxIndicator);
    CS_FIELD(needArrowIndicator);
}

namespace {
// Handles, so a target destroyed without a disable step reads as gone.
std::vector<Ref<OffScreenTarget>>& Registry() {
    static WorldStatic<std::vector<Ref<OffScreenTarget>>> r;
    return r.value();
}
}  // namespace

void OffScreenTarget::OnEnable() {
    auto& r = Registry();
    // A repeated enable must not list the target twice, or it would get two indicators.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.emplace_back(this);
}

void OffScreenTarget::OnDisable() {
    std::erase_if(Registry(),
                  [this](const Ref<OffScreenTarget>& t) { return !t || t.get() == this; });
}

std::vector<OffScreenTarget*> OffScreenTarget::Active() {
    auto& r = Registry();
    // Dropping dead handles first lets the loop below dereference each one unchecked.
    std::erase_if(r, [](const Ref<OffScreenTarget>& t) { return !t; });
    std::vector<OffScreenTarget*> out;
    for (const auto& t : r)
        if (t->isActiveAndEnabled()) out.push_back(t.get());
    return out;
}

}  // namespace engine
