/*
 * Shows and sells the capacity and range upgrades of the current ship kind. CheckUpgrades derives
 * each row's level, price and can-upgrade flag from the save data, then sets the buttons by the
 * coins held. A purchase tests its flag, raises the saved values and ends in Charge, which takes
 * the coins, saves and runs CheckUpgrades again. The save data is the only source of levels, and
 * the price and flag fields are valid only as of the last CheckUpgrades.
 */
#include "game/economy/upgrade_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider_shapes.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/framework/save_data_check.h"
#include "game/level/global_settings.h"
#include "game/services/game_events.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace game {
namespace {

using engine::Object;
using engine::Vec3;

// Values beyond int32_t stick at its limits, where a plain cast would give an unrelated number.
int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void Show(Object* o, bool on) {
    if (o) o->SetActive(on);
}

void SetFill(engine::Image* bar, float fill) {
    if (bar) bar->fillAmount = fill;
}

void SetText(engine::Text* label, int32_t value) {
    if (label) label->text = std::to_string(value);
}

// A maxed row hides its price (and the coin beside it): there is nothing left to buy.
void ShowPrice(engine::Text* label, bool on) {
    if (label) label->gameObject().SetActive(on);
}

// Levels read from 1, so a fresh row shows "LV 1" and the tenth step turns it to "MAX".
void SetLevel(engine::Text* label, int32_t level, bool maxed) {
    if (!label) return;
    label->text = maxed ? std::string("MAX") : "LV " + std::to_string(int64_t{level} + 1);
}

ShipManager* CurrentShips() { return ShipManager::scr.get(); }

// Null when there is no ship manager or its ship has no kind; CheckUpgrades then leaves the rows
// alone and refreshes only the buttons.
const ShipKind* CurrentKind() {
    const ShipManager* ships = CurrentShips();
    return ships ? FindShipKind(ships->ship) : nullptr;
}

}  // namespace

static_assert(UpgradeManager::kMaxLevel == kMaxUpgradeLevel,
              "a loaded save is clamped to the levels the shop sells");

engine::WorldStatic<engine::Ref<UpgradeManager>> UpgradeManager::scr;

void UpgradeManager::Awake() { scr = this; }

void UpgradeManager::Start() {
    if (SA::GetLevel() == 0) Show(tutorialHand.get(), true);
    CheckUpgrades();
}

// Brings the rows up to date each time the object is enabled, since coins, ship and levels may
// have changed while it was off.
void UpgradeManager::OnEnable() { CheckUpgrades(); }

void UpgradeManager::CheckUpgrades() {
    const SaveData& d = SA::Data();
    if (const ShipKind* kind = CurrentKind()) {
        // The collector has one combined step, shown on the range part alone.
        if (kind->upgradeIcon >= 0) {
            ShowIcons(kind->upgradeIcon);
            // A kind with a negative upgradeIcon skips this, so capacityPrice and
            // canUpgradeCapacity keep their earlier values.
            CapacityPart(d.*kind->capacity, BaseCapacity(*kind));
        }
        RangePart(d.*kind->range, kind->rangeFillAtMax);
    }
    // Runs last because it compares the coins with the prices the parts above have just set.
    Buttons();
}

// Capacity is saved as an amount, so the level is worked back from it. With base 50, step 10 and
// capacity 80 the row is at level 3: label LV 4, price 240, bar at 0.3 of ten levels.
void UpgradeManager::CapacityPart(int32_t capacity, int32_t base) {
    // A step of zero or less would leave no levels to count and a division by zero; the helpers
    // below treat it as maxed, and the warning is given once.
    if (capacityIncreaseAmount <= 0 && !warnedIncrease) {
        warnedIncrease = true;
        engine::Log::Warning(gameObject().Path() + ": UpgradeManager.capacityIncreaseAmount is " +
                             std::to_string(capacityIncreaseAmount) +
                             ", must be above 0; the capacity upgrade is shown as maxed");
    }
    if (CapacityMaxed(capacity, base, capacityIncreaseAmount)) {
        canUpgradeCapacity = false;
        SetFill(capacityFill.get(), 1);
        Show(capacityMaxButton.get(), true);
        ShowPrice(capacityPriceText.get(), false);
        SetLevel(capacityLevelText.get(), kMaxLevel, true);
        return;
    }
    const int32_t level = CapacityLevel(capacity, base, capacityIncreaseAmount);
    Show(capacityMaxButton.get(), false);
    ShowPrice(capacityPriceText.get(), true);
    SetLevel(capacityLevelText.get(), level, false);
    capacityPrice = Price(level);
    SetText(capacityPriceText.get(), capacityPrice);
    // The cast forces float division; in integers 3 / 10 would leave the bar empty until the last
    // level.
    SetFill(capacityFill.get(), static_cast<float>(level) / kMaxLevel);
    canUpgradeCapacity = true;
}

// The range value is itself the level, so unlike capacity it needs no base or step.
void UpgradeManager::RangePart(int32_t range, bool fillAtMax) {
    if (range >= kMaxLevel) {
        Show(rangeMaxButton.get(), true);
        canUpgradeRange = false;
        // Without this flag the bar keeps the fill it last had when the range reaches its maximum.
        if (fillAtMax) SetFill(rangeFill.get(), 1);
        ShowPrice(rangePriceText.get(), false);
        SetLevel(rangeLevelText.get(), kMaxLevel, true);
        return;
    }
    Show(rangeMaxButton.get(), false);
    ShowPrice(rangePriceText.get(), true);
    SetLevel(rangeLevelText.get(), range, false);
    rangePrice = Price(range);
    SetText(rangePriceText.get(), rangePrice);
    SetFill(rangeFill.get(), static_cast<float>(range) / kMaxLevel);
    canUpgradeRange = true;
}

// The prices as they stand: a maxed part keeps the price of its last step.
void UpgradeManager::Buttons() {
    const int32_t coins = SA::Data().coins;
    // Coins equal to the price are enough: at price 240, 240 coins show green and 239 show gray.
    // The two tests are opposites, so one button of each pair is shown.
    Show(capacityGreenButton.get(), coins >= capacityPrice);
    Show(capacityGrayButton.get(), coins < capacityPrice);
    Show(rangeGreenButton.get(), coins >= rangePrice);
    Show(rangeGrayButton.get(), coins < rangePrice);
}

// k must not be negative, as the cast would turn it into a huge index; CheckUpgrades tests that
// before calling. Each list is used on its own, so a short one does not keep the other icon from
// changing.
void UpgradeManager::ShowIcons(int k) {
    const size_t i = static_cast<size_t>(k);
    const bool haveRange = i < rangeIcons.size();
    const bool haveCapacity = i < capacityIcons.size();
    if (haveRange && rangeIcon) rangeIcon->sprite = rangeIcons[i];
    if (haveCapacity && capacityIcon) capacityIcon->sprite = capacityIcons[i];
    if ((haveRange && haveCapacity) || warnedIcons) return;
    warnedIcons = true;
    engine::Log::Warning(gameObject().Path() + ": UpgradeManager." +
                         (haveRange ? "capacityIcons" : "rangeIcons") + " has no entry " +
                         std::to_string(k) + " (needs 3); the icon is left as it is");
}

void UpgradeManager::UpgradeCapacity() {
    if (!canUpgradeCapacity) return;
    if (const ShipKind* kind = CurrentKind())
        SA::RaiseUpgrade(kind->capacity, capacityIncreaseAmount);
    // Comes after the raise because Charge saves and refreshes. The price goes in by value, so the
    // new one that CheckUpgrades sets does not affect this payment.
    Charge(capacityPrice);
}

void UpgradeManager::UpgradeRange() {
    if (!canUpgradeRange) return;
    ShipManager* ships = CurrentShips();
    const ShipKind* kind = CurrentKind();
    if (ships && kind && SA::Data().*kind->range < kMaxLevel) {
        // growRange is given the level before the raise; swapping these two calls would hand it
        // the next level.
        kind->growRange(*ships, SA::Data().*kind->range);
        SA::RaiseUpgrade(kind->range, 1);
    }
    Charge(rangePrice);
}

// The collector's combined step raises capacity and range for one payment, the range price. It is
// gated by canUpgradeRange alone, because this ship's row is shown on the range part.
void UpgradeManager::UpgradePlastic() {
    if (!canUpgradeRange) return;
    SA::RaiseUpgrade(&SaveData::capacityCollect, capacityIncreaseAmount);
    if (const ShipManager* ships = CurrentShips()) {
        // Each step adds 0.05 to the x scale and 0.1 to the z scale, so ten steps add 0.5 and 1.
        if (Object* tool = ships->plasticCollector.get())
            tool->transform().SetLocalScale(tool->transform().localScale() + Vec3(0.05f, 0, 0.1f));
    }
    SA::RaiseUpgrade(&SaveData::rangeCollect, 1);
    Charge(rangePrice);
}

// No coin test here: only the green button, shown when the coins cover the price, buys.
void UpgradeManager::Charge(int32_t price) {
    SA::SpendCoins(price);
    GameEvent::Upgraded();
    // Saved after both the caller's raise and the spending, so the stored data never holds one
    // without the other.
    SA::Save();
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->SetMoneyText(SA::Data().coins);
    // Last, so that levels, prices and buttons reflect the new coins and the raised values.
    CheckUpgrades();
}

// Starts at 30 and doubles per level: 30, 60, 120, 240. Level 26 gives 2,013,265,920; level 27
// would pass int32_t and returns its maximum. The test comes before the cast, which is undefined
// for a double out of range.
int32_t UpgradeManager::Price(int32_t level) {
    const double price = std::pow(2.0, static_cast<double>(level)) * 10 * 3;
    if (price >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(price);
}

int32_t UpgradeManager::CapacityLevel(int32_t capacity, int32_t base, int32_t inc) {
    if (inc <= 0) return kMaxLevel;
    // Rounds down to whole steps: base 50, step 20 and capacity 95 give 45 / 20, level 2. The
    // subtraction is done in 64 bits so that it cannot overflow.
    return Saturate((int64_t{capacity} - base) / inc);
}

bool UpgradeManager::CapacityMaxed(int32_t capacity, int32_t base, int32_t inc) {
    if (inc <= 0) return true;
    // Compares amounts, not levels: with base 50, step 20 and ten levels the limit is 250, and 249
    // still counts as level 9. The product is widened to 64 bits for large steps.
    return int64_t{capacity} >= int64_t{inc} * kMaxLevel + base;
}

CS_TYPE(UpgradeManager) {
    CS_FIELD(capacityIncreaseAmount);
    CS_FIELD(canUpgradeCapacity);
    CS_FIELD(canUpgradeRange);
    CS_FIELD(rangeFill);
    CS_FIELD(capacityFill);
    CS_FIELD(rangePriceText);
    CS_FIELD(capacityPriceText);
    CS_FIELD(rangePrice);
    CS_FIELD(capacityPrice);
    CS_FIELD(rangeMaxButton);
    CS_FIELD(rangeGrayButton);
    CS_FIELD(rangeGreenButton);
    CS_FIELD(capacityMaxButton);
    CS_FIELD(capacityGrayButton);
    CS_FIELD(capacityGreenButton);
    CS_FIELD(rangeIcons);
    CS_FIELD(capacityIcons);
    CS_FIELD(rangeIcon);
    CS_FIELD(capacityIcon);
    CS_FIELD(tutorialHand);
    CS_FIELD(rangeLevelText);
    CS_FIELD(capacityLevelText);
    // These four take no arguments and test their own flags, so a call by name needs no
    // preparation beyond an earlier CheckUpgrades.
    r.Method("CheckUpgrades", &UpgradeManager::CheckUpgrades);
    r.Method("UpgradeCapacity", &UpgradeManager::UpgradeCapacity);
    r.Method("UpgradeRange", &UpgradeManager::UpgradeRange);
    r.Method("UpgradePlastic", &UpgradeManager::UpgradePlastic);
}

}  // namespace game
