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
class Collider;
class Object;
class RectTransform;
}  // namespace engine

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
    /// A marker's objects and the components a refresh reads, looked up again only when the
    /// hierarchy changed (a destroyed one reads as null, as its reference would).
    struct Found {
        const engine::Object* station;
        engine::Object* icon;
        const engine::Collider* volume;
        engine::RectTransform* place;
    };
    void Gather();
    void Add(engine::Object& station, const std::string& sprite);
    void Find();
    void Refresh();

    std::vector<Marker> markers_;
    std::vector<Found> found_;
    const engine::RectTransform* area_ = nullptr;  // this object's, found with them
    uint64_t foundHierarchy_ = UINT64_MAX;
    /// The hierarchy as the last gathering left it, and which sprites it had: the same
    /// stations are found again until either changes.
    uint64_t gatheredHierarchy_ = UINT64_MAX;
    unsigned gatheredSprites_ = 0;
    double lastGather_ = -1e9;
    uint64_t listener_ = 0;
    size_t shown_ = 0;
};

}  // namespace game
