#pragma once
// Round icons over the stations of the level (sell points, upgrade zone, ship changers) so a
// player sees what each pad is for. Icons follow their station on screen, after the camera
// moved, kept whole inside the safe area and off what is marked KeepClear (the boat), and
// hide with it; stations that appear later (the first level's upgrade zone) are picked up
// within a second.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class StationMarkers : public engine::Behaviour {
public:
    std::string sellSprite;     ///< Plastic, metal and log sell points.
    std::string upgradeSprite;  ///< The upgrade zone.
    std::string changerSprite;  ///< Ship changer stations.
    float size = 110;           ///< Icon side, canvas units.
    float height = 6;           ///< World units above the station's origin.

    void OnEnable();
    void OnDisable();

    /// Icons placed in the last refresh (tests).
    size_t shownCount() const { return shown_; }

private:
    struct Marker {
        engine::Ref<engine::Object> station;
        engine::Ref<engine::Object> icon;
    };
    void Gather();
    void Add(engine::Object& station, const std::string& sprite);
    void Refresh();

    std::vector<Marker> markers_;
    double lastGather_ = -1e9;
    uint64_t listener_ = 0;
    size_t shown_ = 0;
};

}  // namespace game
