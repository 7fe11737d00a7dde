// Files a user points the game at: nothing blocks, nothing outsized is read, and an error
// shows no more than the start of a line.
#include "engine/core/user_file.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::UserFileStatus;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(UserFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    TempDir dir;
    const std::string fifo = dir.str() + "/fifo";
    // A FIFO with no writer makes a plain read-only open wait, so a reader that opened it that way
    // would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_directory(dir.path() / "folder");
    // 8 GB that take no room: only the size is looked at.
    const std::string sparse = dir.str() + "/sparse";
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The long long literal matters: 8 << 30 in a 32-bit int would overflow before it reached
    // ftruncate.
    ASSERT_EQ(::ftruncate(fd, 8ll << 30), 0);
    ::close(fd);
    WriteFile(dir.path() / "small", "hello");
    struct Case {
        std::string path;
        UserFileStatus status;
        const char* error;
    };
    const Case cases[] = {
        {fifo, UserFileStatus::Refused, ": not a regular file"},
        {dir.str() + "/zero", UserFileStatus::Refused, ": not a regular file"},
        {dir.str() + "/folder", UserFileStatus::Refused, ": not a regular file"},
        {sparse, UserFileStatus::Refused, ": file is larger than 1024 bytes"},
        {dir.str() + "/missing", UserFileStatus::Missing, ": cannot open file"},
        {dir.str() + "/small", UserFileStatus::Ok, ""},
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_EQ(engine::ReadUserFile(c.path, 1024, text, error), c.status) << c.path;
        // rfind with position 0 can match at the start alone, which makes this a prefix check;
        // more words may follow the fixed ones.
        if (c.status == UserFileStatus::Ok) EXPECT_EQ(error, "");
        else EXPECT_EQ(error.rfind(c.path + c.error, 0), 0u) << error;
    }
    std::string text, error;
    // The limit is inclusive: the five bytes of "hello" are refused at 4 and read whole at 5.
    engine::ReadUserFile(dir.str() + "/small", 4, text, error);
    EXPECT_EQ(error, dir.str() + "/small: file is larger than 4 bytes");
    engine::ReadUserFile(dir.str() + "/small", 5, text, error);
    EXPECT_EQ(text, "hello");
}

TEST(UserFileTest, LinesAreReadInPiecesAndAnOverlongOneIsShownShort) {
    TempDir dir;
    const std::string path = dir.str() + "/lines";
    WriteFile(path, "one\n\ntwo\n" + std::string(300000, 'x') + "\nlast");
    engine::UserFileLines lines;
    std::string error, line;
    ASSERT_TRUE(lines.Open(path, 1000, error)) << error;
    for (const char* expect : {"one", "", "two"}) {
        ASSERT_TRUE(lines.Next(line, error)) << error;
        EXPECT_EQ(line, expect);
    }
    EXPECT_FALSE(lines.Next(line, error));
    EXPECT_EQ(error, path + ":4: line is longer than 1000 bytes: \"" + std::string(200, 'x') + "...\"");
    // A failed line doesn't end the reader's use: Rewind goes back to the first line and restarts
    // the count at 1.
    ASSERT_TRUE(lines.Rewind(error));
    ASSERT_TRUE(lines.Next(line, error));
    EXPECT_EQ(line, "one");
    EXPECT_EQ(lines.lineNumber(), 1);

    // The explicit length 4 keeps the zero byte and what follows it; without it the string would
    // end after "a".
    EXPECT_EQ(engine::LineExcerpt(std::string("a\0b\x1b", 4)), "a\\x00b\\x1b");
}

}  // namespace
