// The oil side file: what is written comes back exactly; what is not one is named and unused.
#include "game/framework/oil_progress_file.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using game::OilProgress;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(OilProgressFileTest, WhatIsWrittenComesBackAndBadFilesAreNamed) {
    TempDir dir;
    const std::string path = game::OilProgressPathIn(dir.str());
    OilProgress p;
    p.level = 6;
    p.entries = 12;
    p.onBoard = 7;
    // Index 11 is the last one allowed with 12 entries. 58.00001f is a different float from 58, so
    // writing it with only six significant digits would lose the difference and fail the exact
    // comparison below.
    p.slicks.push_back({11, 58.00001f, 58, {100, 5000, 4116}});
    std::string error;
    ASSERT_TRUE(game::WriteOilProgress(path, p, error)) << error;
    OilProgress back;
    ASSERT_TRUE(game::ReadOilProgress(path, back, error)) << error;
    EXPECT_EQ(back.level, 6);
    EXPECT_EQ(back.onBoard, 7);
    ASSERT_EQ(back.slicks.size(), 1u);
    EXPECT_EQ(back.slicks[0].percentage, 58.00001f);
    EXPECT_EQ(back.slicks[0].paint, p.slicks[0].paint);

    // The valid fields without their braces, so that each slick case below is wrong in one place
    // only.
    const std::string good = R"("level": 1, "entries": 2, "onBoard": 3)";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // With 2 entries, index 2 is one past the last valid index, 1. In the final case the runs add
    // up to 1048577, although neither is negative.
    const Case cases[] = {
        {"not json", "{", "not a JSON object"},
        {"negative oil", R"({"level": 1, "entries": 2, "onBoard": -3, "slicks": []})", "onBoard"},
        {"index past the registry",
         "{" + good + R"(, "slicks": [{"index": 2, "percentage": 1, "paid": 1, "paint": [1]}]})", "slicks[0]"},
        {"share past 100",
         "{" + good + R"(, "slicks": [{"index": 0, "percentage": 100.5, "paid": 1, "paint": [1]}]})", "slicks[0]"},
        {"negative run",
         "{" + good + R"(, "slicks": [{"index": 0, "percentage": 1, "paid": 1, "paint": [-1]}]})", "slicks[0]"},
        {"runs past any mask",
         "{" + good + R"(, "slicks": [{"index": 0, "percentage": 1, "paid": 1, "paint": [1048576, 1]}]})",
         "slicks[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.text);
        EXPECT_FALSE(game::ReadOilProgress(path, back, error));
        // rfind with position 0 only matches at the start, so the message must begin with the
        // path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::remove(path.c_str());
    EXPECT_FALSE(game::ReadOilProgress(path, back, error));
    // A missing file also returns false but leaves the error empty, which lets a caller tell "no
    // file" from "bad file". The string still held the last case's message, so the read must clear
    // it.
    EXPECT_EQ(error, "");
}

}  // namespace
