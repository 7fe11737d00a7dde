// The survey's trash kinds take their word, ship and station from the ship-kind rows.
#include "app/level_survey.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using app::TrashKindId;
using Ships = game::ShipManager::Ships;

TEST(LevelSurveyTest, EveryTrashKindFindsTheShipKindRowThatClearsIt) {
    // The mapping is not one to one: logs and wrecks share the Saw ship and the LogSell station
    // and differ only in their word, so a ship alone does not tell the kind.
    struct Case {
        TrashKindId kind;
        std::string word;
        Ships ship;
        std::string station;
    } cases[] = {
        {TrashKindId::Plastic, "plastic", Ships::Collect, "PlasticSell"},
        {TrashKindId::Metal, "metal", Ships::Magnet, "MetalSell"},
        {TrashKindId::Oil, "oil", Ships::OilPumper, "OilSell"},
        {TrashKindId::Log, "logs", Ships::Saw, "LogSell"},
        {TrashKindId::Wreck, "wrecks", Ships::Saw, "LogSell"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::TrashKindName(c.kind), c.word);
        EXPECT_EQ(app::ShipFor(c.kind), c.ship) << c.word;
        EXPECT_EQ(app::StationFor(c.kind), c.station) << c.word;
    }
    // The count serves as the first id past the last kind and -1 below as one before the first, so
    // both ends must throw instead of reading outside the rows.
    EXPECT_THROW(app::TrashKindName(static_cast<TrashKindId>(app::kTrashKindCount)),
                 std::out_of_range);
    EXPECT_THROW(app::StationFor(static_cast<TrashKindId>(-1)), std::out_of_range);
}

}  // namespace
