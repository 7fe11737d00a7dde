#pragma once
// The upgrade zone by the canal: when the boat stops inside, the upgrade canvas of its ship
// type opens, once per visit; leaving the zone closes it.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <vector>

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

class UpgradeZone : public engine::Behaviour {
public:
    /// The zone created last; set at creation.
    static engine::WorldStatic<engine::Ref<UpgradeZone>> scr;

    /// Barrier in the canal used by the first level's tutorial.
    engine::Ref<engine::Object> canalBlock;
    /// What shows the zone on the water (pad, sign): hidden while the trigger volume is
    /// off, so a zone that waits for the tutorial does not look usable. Optional.
    std::vector<engine::Ref<engine::Object>> markers;

    /// Stores itself in `scr`.
    void Awake();
    /// Hides the markers of a zone authored switched off.
    void Start();
    /// The stopped boat (tag "Player") opens the collector's or the other ships' canvas.
    void OnTriggerStay(engine::Collider& other);
    /// The boat leaving closes both canvases and re-arms the zone.
    void OnTriggerExit(engine::Collider& other);

    /// Enables this object's trigger volume and canvas (the sell tutorial's step) and shows
    /// the markers.
    void ActivateUpgrade();

    /// The zone may open a canvas (tests).
    bool CanUse() const { return canUse; }

private:
    bool canUse = true;
};

}  // namespace game
