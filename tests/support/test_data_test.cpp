/*
 * Checks both outcomes of the test data reader: a shipped file comes back with content, and a
 * missing one throws a std::runtime_error that names the path.
 */
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(TestData, ReferenceFilesShipWithTheProjectAndAMissingOneNamesItsPath) {
    EXPECT_FALSE(testing_support::ReadTestData("save/progress.data").empty());
    try {
        testing_support::ReadTestData("save/no-such-file.data");
        // Reached when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing test data file"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("tests/data/save/no-such-file.data"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
