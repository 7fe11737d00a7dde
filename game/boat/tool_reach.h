#pragma once
// Keeps a tool that reaches out past the bow on the water side of the banks: when stone is
// nearer ahead than the tool's front, the tool's drawn parts slide back along the hull, and
// they come out again in open water. Only the drawn parts move; the tool's own volumes keep
// their reach over the water. Off unless the run draws (the windowed game turns it on), so
// headless runs and tests of game rules spend nothing on it.
//
//   {"type": "ToolReach", "front": 2.25, "halfWidth": 3.45, "maxRetract": 4.5,
//    "parts": ["Boat/CollectShip/Collector/ArmLeft", "Boat/CollectShip/Collector/Net"]}
//   {"type": "ToolReach", "fitParts": true, "maxRetract": 4.5,
//    "parts": ["Boat/SawShipHull/SawShip/Saw/Blade"]}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_static.h"

#include <vector>

namespace engine {
class MeshRenderer;
class Object;
struct MeshData;
}  // namespace engine

namespace game {

class ToolReach : public engine::Behaviour {
public:
    /// Drawn parts that slide back along this object's z axis; any objects below it.
    std::vector<engine::Ref<engine::Object>> parts;
    /// Metres from this object's origin to the tool's front edge, along the boat's heading.
    float front = 2;
    /// Metres either side of the boat's centre line the tool spans.
    float halfWidth = 1;
    /// Most metres the parts slide back. Default 4.
    float maxRetract = 4;
    /// Measure the front and the span from the meshes the active parts draw, every frame,
    /// instead of `front` and `halfWidth`: for tools that grow with upgrades. Default false.
    bool fitParts = false;

    /// Turns the sliding on or off for every tool of the current world. Default off: then the
    /// parts stay where they rest.
    static void SetDrawn(bool on) { drawn_ = on; }
    static bool Drawn() { return drawn_; }

    /// Remembers where the parts rest.
    void Awake();
    /// Measures the water ahead and slides the parts.
    void LateUpdate();

    /// Metres the parts are slid back now.
    float retract() const { return retract_; }
    /// Metres the parts must slide back for a tool reaching `reach` metres ahead of the boat's
    /// middle when the nearest stone ahead is `clear` metres away (negative: none).
    static float Needed(float reach, float clear, float most);

private:
    // How far ahead of `middle` along `ahead`, and how far either side along `side`, the
    // active parts' meshes reach at rest; false when no part draws anything.
    bool FitParts(engine::Vec3 middle, engine::Vec3 ahead, engine::Vec3 side, float& reach,
                  float& span);
    // A mesh's box in its own space, kept per mesh.
    struct MeshBox {
        const engine::MeshData* mesh = nullptr;
        engine::Vec3 min{0}, max{0};
    };
    const MeshBox& BoxOf(const engine::MeshData& mesh);

    std::vector<engine::Vec3> rest_;
    std::vector<MeshBox> boxes_;
    // The renderers on and below the active parts, in part order, as of `listedAt_`: listed
    // again only when the hierarchy changed (which it does when any of them comes or goes).
    std::vector<engine::MeshRenderer*> renderers_;
    uint64_t listedAt_ = 0;
    float retract_ = 0;
    static engine::WorldStatic<bool> drawn_;
};

}  // namespace game
