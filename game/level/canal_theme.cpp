/*
 * Holds the fixed look of each canal theme: prop tables, tints and colours built once, with LookOf
 * choosing among them. A look doesn't own its lists but views the arrays above it through spans,
 * so those arrays must live as long as the looks do. Prop placement reads the radii, weights, path
 * width and tints from here, so editing a table also moves props in existing levels.
 */
#include "game/level/canal_theme.h"

#include <array>

namespace game {
namespace {

// Takes 0xRRGGBB and returns an opaque colour: 0xc8412f gives 200, 65 and 47 over 255, about 0.78,
// 0.25 and 0.18.
engine::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1};
}

// Weights count only against their own table: they sum to 8.5 here, so a lamp is picked about 35%
// of the time.
const std::array kTownNear = {
    CanalPropKind{"props_town/Lamp", 0.6f, 3},
    CanalPropKind{"props_town/Bench", 1.2f, 2},
    CanalPropKind{"props_town/Planter", 0.9f, 1.5f},
    CanalPropKind{"props_town/Street Tree", 2.0f, 2},
};
const std::array kTownFar = {
    CanalPropKind{"props_town/House Brick", 5.0f, 2},
    CanalPropKind{"props_town/House Cream", 4.8f, 2},
    CanalPropKind{"props_town/House Ochre", 4.3f, 2},
    CanalPropKind{"props_town/House Blue", 4.8f, 2},
    CanalPropKind{"props_town/Street Tree", 2.0f, 1.5f},
};
const std::array kParkNear = {
    CanalPropKind{"props_park/Reeds", 1.0f, 3},
    CanalPropKind{"props_park/Bush", 1.3f, 3},
    CanalPropKind{"props_park/Flower Bed", 1.7f, 1.5f},
    CanalPropKind{"props_park/Picnic Table", 1.2f, 1},
};
const std::array kParkFar = {
    CanalPropKind{"props_park/Tree Round", 2.8f, 3},
    CanalPropKind{"props_park/Tree Tall", 2.2f, 2},
    CanalPropKind{"props_park/Tree Birch", 2.0f, 2},
    CanalPropKind{"props_park/Bush", 1.3f, 2},
};
const std::array kHarbourNear = {
    CanalPropKind{"props_harbour/Bollard", 0.5f, 4},
    CanalPropKind{"props_harbour/Lifebuoy Post", 0.6f, 1},
    CanalPropKind{"props_harbour/Pallets", 0.9f, 2},
};
// Containers take 5 of 7.5, two picks in three, and are the one kind here that draws a tint.
const std::array kHarbourFar = {
    CanalPropKind{"props_harbour/Container", 3.3f, 5, true},
    CanalPropKind{"props_harbour/Crane", 4.2f, 1},
    CanalPropKind{"props_harbour/Warehouse", 7.4f, 1.5f},
};
// A radius also pushes its prop back from the water: a fence's centre lies 0.6 + 3.0 + 1.4 + 5.2 =
// 10.2 m from the bank line.
const std::array kWorksNear = {
    CanalPropKind{"props_works/Drums", 1.2f, 3},
    CanalPropKind{"props_works/Fence", 5.2f, 2},
    CanalPropKind{"props_works/Pipes", 5.2f, 1.5f},
};
const std::array kWorksFar = {
    CanalPropKind{"props_works/Shed", 6.2f, 3},
    CanalPropKind{"props_works/Tank", 3.2f, 2.5f},
    CanalPropKind{"props_works/Chimney", 2.2f, 1},
};
const std::array kContainerTints = {Hex(0xc8412f), Hex(0x2f6fb0), Hex(0x2e8b57), Hex(0xe39b2d),
                                    Hex(0x6f57a8), Hex(0x3f4a55)};

// The values are positional: land, path, wall, coping, path width, near, far, tints. Swapping two
// colours would still compile. With an empty tint list, props keep their default white.
const CanalLook kTown{Hex(0x6fbf4a), Hex(0xbdb4a4), Hex(0xb9b2a4), Hex(0xd8d2c6), 3.5f,
                      kTownNear, kTownFar, {}};
const CanalLook kPark{Hex(0x63b544), Hex(0xd9c79e), Hex(0x8a6a48), Hex(0xa98560), 2.5f,
                      kParkNear, kParkFar, {}};
const CanalLook kHarbour{Hex(0xa8a69c), Hex(0x6d7074), Hex(0x8f8d86), Hex(0xc9c5ba), 4.0f,
                         kHarbourNear, kHarbourFar, kContainerTints};
const CanalLook kWorks{Hex(0x9a957c), Hex(0x7b766a), Hex(0x8a4f3c), Hex(0xa7a29a), 3.0f,
                       kWorksNear, kWorksFar, {}};

}  // namespace

const CanalLook& LookOf(CanalTheme theme) {
    switch (theme) {
        case CanalTheme::park: return kPark;
        case CanalTheme::harbour: return kHarbour;
        case CanalTheme::works: return kWorks;
        case CanalTheme::town: break;
    }
    // Town is also the fallback for a value outside the enum, so the caller gets a valid look in
    // every case.
    return kTown;
}

}  // namespace game
