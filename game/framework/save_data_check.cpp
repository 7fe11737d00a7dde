/*
 * Brings out-of-range integer fields of a loaded record back into range and reports what it
 * changed. A table pairs fields with bounds, and one loop applies it in table order, editing the
 * record in place.
 */
#include "game/framework/save_data_check.h"

namespace game {
namespace {

// Both bounds are inclusive, so a value equal to either is kept.
struct Limit {
    const char* name;
    std::int32_t SaveData::*field;
    std::int32_t low;
    std::int32_t high;
};

// Lower bounds for capacities come from a default SaveData, so changing a default there moves the
// limit too. Fields without a row, such as coins, pass through unchanged.
std::vector<Limit> Limits() {
    const SaveData start;
    constexpr std::int32_t kAny = INT32_MAX;
    // Capacities start at the ship's own value and only grow; upgrade levels stay in 0..10.
    return {
        {"levelStarts", &SaveData::levelStarts, 0, kAny},
        {"level", &SaveData::level, 0, kAny},
        {"capacityMagnet", &SaveData::capacityMagnet, start.capacityMagnet, kAny},
        {"capacityCollect", &SaveData::capacityCollect, start.capacityCollect, kAny},
        {"capacityOil", &SaveData::capacityOil, start.capacityOil, kAny},
        {"capacitySaw", &SaveData::capacitySaw, start.capacitySaw, kAny},
        {"rangeMagnet", &SaveData::rangeMagnet, 0, kMaxUpgradeLevel},
        {"rangeCollect", &SaveData::rangeCollect, 0, kMaxUpgradeLevel},
        {"rangeOil", &SaveData::rangeOil, 0, kMaxUpgradeLevel},
        {"rangeSaw", &SaveData::rangeSaw, 0, kMaxUpgradeLevel},
    };
}

}  // namespace

std::vector<std::string> ClampToPlayable(SaveData& data) {
    std::vector<std::string> changes;
    for (const Limit& l : Limits()) {
        std::int32_t& v = data.*l.field;
        // Built before the clamp overwrites v. A capacitySaw of 5 gives "capacitySaw is 5, below
        // 20; using 20".
        const std::string was = std::string(l.name) + " is " + std::to_string(v);
        if (v < l.low) {
            changes.push_back(was + ", below " + std::to_string(l.low) + "; using " +
                              std::to_string(l.low));
            v = l.low;
        } else if (v > l.high) {
            changes.push_back(was + ", above " + std::to_string(l.high) + "; using " +
                              std::to_string(l.high));
            v = l.high;
        }
    }
    return changes;
}

}  // namespace game
