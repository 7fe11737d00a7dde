/*
 * Checks that a save field outside its usable range is moved to the nearest bound and reported,
 * while values that play can reach stay unchanged.
 */
#include "game/framework/save_data_check.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using game::SaveData;

struct Unusable {
    const char* name;
    // A pointer to member lets one loop set and read back a different field for each row.
    std::int32_t SaveData::*field;
    std::int32_t saved;
    std::int32_t used;
    // Matched as a substring, so a row may give just the start of the message.
    const char* message;
};

TEST(ClampToPlayable, UnusableFieldsTakeTheNearestUsableValueAndSaySo) {
    const Unusable cases[] = {
        {"level", &SaveData::level, -1, 0, "level is -1, below 0; using 0"},
        {"levelStarts", &SaveData::levelStarts, INT_MIN, 0, "levelStarts is -2147483648"},
        {"capacityCollect", &SaveData::capacityCollect, 0, 10, "capacityCollect is 0, below 10"},
        {"capacityMagnet", &SaveData::capacityMagnet, -5, 10, "capacityMagnet is -5"},
        {"capacitySaw", &SaveData::capacitySaw, 19, 20, "capacitySaw is 19, below 20; using 20"},
        {"rangeCollect", &SaveData::rangeCollect, INT_MAX, 10,
         "rangeCollect is 2147483647, above 10; using 10"},
        {"rangeSaw", &SaveData::rangeSaw, -1, 0, "rangeSaw is -1, below 0; using 0"},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from defaults with one bad field, exactly one message also shows that the
        // defaults pass.
        SaveData d;
        d.*c.field = c.saved;
        const std::vector<std::string> changes = game::ClampToPlayable(d);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_NE(changes[0].find(c.message), std::string::npos) << changes[0];
        EXPECT_EQ(d.*c.field, c.used);
    }
}

TEST(ClampToPlayable, ValuesPlayCanReachAreLeftAlone) {
    SaveData d;
    // Level has no upper limit and coins may be negative, while 10 is still inside the range
    // limit.
    d.level = INT_MAX;
    d.coins = INT_MIN;
    d.capacityCollect = 60;
    d.rangeMagnet = 10;
    const SaveData before = d;
    EXPECT_TRUE(game::ClampToPlayable(d).empty());
    EXPECT_EQ(d, before);
}

}  // namespace
