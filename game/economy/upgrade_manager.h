#pragma once
// Drives an upgrade canvas: price labels, fill bars, icons, and the green buttons that buy a
// capacity or range step for the current ship type. Each purchase changes the save record,
// grows the live tool when the range rises, takes the price off the coins and saves.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class UpgradeManager : public engine::Behaviour {
public:
    /// The canvas created last; set at creation.
    static engine::WorldStatic<engine::Ref<UpgradeManager>> scr;

    /// Capacity added by one capacity step. Default 5; 0 or less closes the capacity upgrade.
    int32_t capacityIncreaseAmount = 5;
    /// The capacity purchase is open. Set and cleared only by CheckUpgrades.
    bool canUpgradeCapacity = true;
    /// The range purchase (and the collector's combined one) is open.
    bool canUpgradeRange = true;
    /// Bar of the range level, fill 0..1.
    engine::Ref<engine::Image> rangeFill;
    /// Bar of the capacity level, fill 0..1.
    engine::Ref<engine::Image> capacityFill;
    engine::Ref<engine::Text> rangePriceText;     ///< Shows rangePrice.
    engine::Ref<engine::Text> capacityPriceText;  ///< Shows capacityPrice.
    /// Coins for the next range step (or the collector's combined step).
    int32_t rangePrice = 0;
    /// Coins for the next capacity step.
    int32_t capacityPrice = 0;
    engine::Ref<engine::Object> rangeMaxButton;       ///< Shown at the range maximum.
    engine::Ref<engine::Object> rangeGrayButton;      ///< Shown when coins < rangePrice.
    engine::Ref<engine::Object> rangeGreenButton;     ///< Shown otherwise; it buys.
    engine::Ref<engine::Object> capacityMaxButton;    ///< Shown at the capacity maximum.
    engine::Ref<engine::Object> capacityGrayButton;   ///< Shown when coins < capacityPrice.
    engine::Ref<engine::Object> capacityGreenButton;  ///< Shown otherwise; it buys.
    /// Sprite resource names of the range icons for OilPumper, Magnet, Saw (0, 1, 2).
    std::vector<std::string> rangeIcons;
    /// Sprite resource names of the capacity icons, same indices.
    std::vector<std::string> capacityIcons;
    engine::Ref<engine::Image> rangeIcon;     ///< Shows the current range icon.
    engine::Ref<engine::Image> capacityIcon;  ///< Shows the current capacity icon.
    /// Pointing hand shown in the first level.
    engine::Ref<engine::Object> tutorialHand;
    /// Each row's level: "LV 1" on a fresh save, "MAX" at the maximum. Optional.
    engine::Ref<engine::Text> rangeLevelText;
    engine::Ref<engine::Text> capacityLevelText;

    /// Stores itself in `scr`.
    void Awake();
    /// Shows the hand in the first level, then CheckUpgrades.
    void Start();
    /// CheckUpgrades each time the canvas is shown.
    void OnEnable();

    /// Recomputes prices, bars, icons and buttons for the current ship type.
    void CheckUpgrades();
    /// Buys one capacity step for the current ship (not the collector).
    void UpgradeCapacity();
    /// Buys one range step for the current ship and grows its tool.
    void UpgradeRange();
    /// Buys the collector's combined capacity and range step.
    void UpgradePlastic();

    /// Steps at the maximum of capacity and range.
    static constexpr int32_t kMaxLevel = 10;
    /// Coins for the step after level L: 2^L × 30, truncated; saturates at the 32-bit maximum.
    static int32_t Price(int32_t level);
    /// Capacity level (capacity − base) / inc; inc must be above 0.
    static int32_t CapacityLevel(int32_t capacity, int32_t base, int32_t inc);
    /// True when capacity ≥ inc × 10 + base (in 64 bits), or when inc is 0 or less.
    static bool CapacityMaxed(int32_t capacity, int32_t base, int32_t inc);

private:
    void CapacityPart(int32_t capacity, int32_t base);
    void RangePart(int32_t range, bool fillAtMax);
    void Buttons();
    void ShowIcons(int k);
    void Charge(int32_t price);

    bool warnedIncrease = false;  // a capacityIncreaseAmount of 0 or less is reported once
    bool warnedIcons = false;     // short icon lists are reported once
};

}  // namespace game
