/*
 * Checks the data folder override against a real temporary folder: missing parent folders are
 * created, a trailing slash is dropped, and a path occupied by a file yields an empty result.
 */
#include "engine/platform/data_dir.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(DataDir, OverrideIsCreatedAndUsedWithoutTrailingSlash) {
    std::string base = (fs::temp_directory_path() / "cs_datadir_XXXXXX").string();
    // mkdtemp replaces the X characters inside base itself, so dir can only be built afterwards.
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const std::string dir = base + "/a/b";
    engine::SetDataDirOverride(dir + "/");
    EXPECT_EQ(engine::DataDir(), dir);
    EXPECT_TRUE(fs::is_directory(dir));

    // A file where the folder should be: no folder, an error, never a path into it.
    const std::string file = base + "/file";
    { std::ofstream(file) << "x"; }
    engine::Log::SetStderr(false);
    engine::SetDataDirOverride(file);
    EXPECT_EQ(engine::DataDir(), "");
    engine::Log::SetStderr(true);

    engine::SetDataDirOverride("");
    fs::remove_all(base);
}

}  // namespace
