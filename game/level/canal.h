#pragma once
// A level's water, authored as boxes of canal with islands of land inside them. At creation
// it builds the water surface, the land around and on the islands, the bank walls with their
// colliders and the navigation surface, so a level file names the shape once.
//
//   {"type": "Canal", "theme": "park", "water": [{"from": [-32, -24], "to": [32, 14]}],
//    "islands": [{"from": [-6, 40], "to": [6, 60]}]}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/kits/nav_mesh.h"

#include <vector>

namespace engine {
class NavMeshSurface;
}

namespace game {

/// An axis-aligned box in the canal's local x/z plane, from one corner to the other.
struct CanalBox {
    static constexpr bool kIsRecord = true;
    engine::Vec2 from{0, 0};  ///< One corner (x, z), metres.
    engine::Vec2 to{0, 0};    ///< The opposite corner (x, z), metres.
};

/// The look of a level's banks: which props line them and what the edges are made of.
enum class CanalTheme { town, park, harbour, works };

class Canal : public engine::Behaviour {
public:
    /// Default "town".
    CanalTheme theme = CanalTheme::town;
    /// Water areas; overlapping boxes join into one canal.
    std::vector<CanalBox> water;
    /// Land cut out of the water: islands and narrows.
    std::vector<CanalBox> islands;
    /// Grid resolution of the navigation surface, metres. Default 0.5.
    float navCellSize = 0.5f;
    /// Clearance the navigation surface keeps from the banks, metres. Default 3.5.
    float navAgentRadius = 3.5f;

    /// Builds the pieces below this object.
    void Awake();
    /// Lines the banks with the theme's props, once every keep-clear box (PropClearance)
    /// of the level exists.
    void Start();

    /// The navigation input the canal builds, shifted to `origin` (its world position).
    /// NOTE: the boxes stay axis-aligned; a turned or scaled canal object is not followed.
    engine::NavMeshBuildInput NavInput(engine::Vec3 origin) const;

    /// Writes the navigation surface's fields for this canal (what Awake gives its
    /// "Navigation" child).
    void FillNavSurface(engine::NavMeshSurface& surface) const;
    /// The input of the navigation mesh Awake makes, for a canal placed as it is now: the
    /// key of its baked mesh.
    engine::NavMeshBuildInput SurfaceInput() const;

    /// The closed bank outlines (x, z) around the water minus the islands, each with the
    /// water on its left; collinear points merged. Empty when there is no water.
    static std::vector<std::vector<engine::Vec2>> BankLoops(const std::vector<CanalBox>& water,
                                                            const std::vector<CanalBox>& islands);
    /// The land around the water, as boxes (x, z) that cover everything `margin` metres past
    /// the water and the islands except the water and the islands themselves (those draw
    /// their own surface), so no part of the screen is filled twice. Neighbouring pieces
    /// overlap by a few centimetres, which leaves no seam. Empty when there is no water.
    static std::vector<CanalBox> LandPieces(const std::vector<CanalBox>& water,
                                            const std::vector<CanalBox>& islands, float margin);
    /// True when (x, z) lies in some water box and in no island.
    static bool IsWater(const std::vector<CanalBox>& water, const std::vector<CanalBox>& islands,
                        engine::Vec2 p);
};

}  // namespace game
