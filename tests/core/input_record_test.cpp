// Recorded input: every kind of call survives the file exactly, and bad files are refused
// with the file and line named.
#include "engine/core/input_record.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using engine::InputCall;
using K = engine::InputCall::Kind;
using testing_support::TempDir;
using testing_support::WriteFile;

// Compares floats with EXPECT_EQ rather than a tolerance, so the file has to keep enough digits to
// give back the same bits. One live InputState feeds the recorder, and the same state is compared
// at the end with a replayed one.
TEST(InputRecordTest, WrittenFramesReadBackExactly) {
    TempDir dir;
    const std::string path = (dir.path() / "run.rec").string();
    engine::InputState in;
    {
        // The recorder lives in its own scope, so it has been closed, with the result checked, and
        // destroyed before the file is read.
        engine::InputRecorder rec;
        ASSERT_TRUE(rec.Open(path, 42, 0.5f));
        in.PointerDown(3, {10.125f, 1.0f / 3.0f});
        in.PointerMove(3, {-1e-7f, 799.99f});
        in.KeyDown("left shift");
        // AddFrame stores the calls gathered in the state so far. EndFrame has to follow before
        // the next frame: the test expects these three calls in frame 0 and none in frame 1.
        rec.AddFrame(0, 1.0f / 60.0f, 450, 975, in);
        in.EndFrame();
        rec.AddFrame(1, 0.1f, 450, 975, in);  // a frame without input
        in.PointerUp(3, {5, 6});
        in.KeyUp("b");
        in.SetStick({0.25f, -2});  // clamped to -1
        in.SetFocus(false);
        rec.AddFrame(2, 0.0333f, 1080, 1920, in);
        ASSERT_TRUE(rec.Close());
    }
    engine::InputRecord r;
    std::string error;
    ASSERT_TRUE(engine::ReadInputRecord(path, r, error)) << error;
    EXPECT_EQ(r.seed, 42u);
    EXPECT_EQ(r.timeScale, 0.5f);
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].dt, 1.0f / 60.0f);
    EXPECT_EQ(r.frames[2].width, 1080);
    ASSERT_EQ(r.frames[0].calls.size(), 3u);
    EXPECT_EQ(r.frames[0].calls[0].kind, K::PointerDown);
    // One third has no finite decimal form, so this value comes back equal only if it was written
    // with full float precision.
    EXPECT_EQ(r.frames[0].calls[0].position.y, 1.0f / 3.0f);
    EXPECT_EQ(r.frames[0].calls[1].position.x, -1e-7f);
    EXPECT_EQ(r.frames[0].calls[2].key, "left shift");
    EXPECT_TRUE(r.frames[1].calls.empty());
    // The four calls keep the order in which they were made: pointer up, key up, stick, focus.
    // Index 2 is the stick after clamping, and index 3 carries the lost focus as id 0.
    ASSERT_EQ(r.frames[2].calls.size(), 4u);
    EXPECT_EQ(r.frames[2].calls[2].position, engine::Vec2(0.25f, -1));
    EXPECT_EQ(r.frames[2].calls[3].kind, K::Focus);
    EXPECT_EQ(r.frames[2].calls[3].id, 0);

    // Fed back, the calls leave the same state as the live ones did.
    engine::InputState replayed;
    // Calls are applied frame by frame in file order, since a later call may undo an earlier one.
    for (const auto& f : r.frames)
        for (const InputCall& c : f.calls) replayed.Apply(c);
    EXPECT_EQ(replayed.stick, in.stick);
    EXPECT_FALSE(replayed.focused);
    EXPECT_EQ(replayed.held, in.held);
}

TEST(InputRecordTest, BadFilesNameTheFileAndLine) {
    TempDir dir;
    const std::string head = "canalsweep-record 1\nseed 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* expect;
    };
    const Case cases[] = {
        {"empty", "", ":1: not a canalsweep recording"},
        {"other file", "hello\n", ":1: not a canalsweep recording"},
        {"bad seed", "canalsweep-record 1\nseed -1\n", ":2: seed"},
        {"skipped frame", head + "f 0 0.01 450 800\nf 2 0.01 450 800\n", ":4: frame 2 out of order"},
        {"negative step", head + "f 0 -1 450 800\n", ":3: frame 0: time step"},
        {"huge screen", head + "f 0 0.01 450 99999999\n", ":3: frame 0: screen size"},
        {"short frame", head + "f 0 0.01\n", ":3: frame: expected"},
        {"unknown line", head + "zz 1 2\nf 0 0.01 450 800\n", ":3: cannot read \"zz 1 2\""},
        {"bad pointer", head + "pd x 1 2\nf 0 0.01 450 800\n", ":3: cannot read"},
        {"bad focus", head + "fo 7\nf 0 0.01 450 800\n", ":3: cannot read"},
        {"key without name", head + "kd\nf 0 0.01 450 800\n", ":3: cannot read"},
        {"input after the end", head + "f 0 0.01 450 800\nkd a\n", ":4: input after the last frame"},
        // The command line caps the time scale at 100; a recording may not slip past it.
        {"endless time scale", head + "time-scale inf\nf 0 0.01 450 800\n", ":3: time-scale"},
        {"time scale over the cap", head + "time-scale 101\nf 0 0.01 450 800\n", ":3: time-scale"},
        {"overlong line", head + "kd " + std::string(1 << 20, 'k') + "\n", ":3: line is longer"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir.path() / "bad.rec").string();
        WriteFile(path, c.text);
        engine::InputRecord r;
        std::string error;
        EXPECT_FALSE(engine::ReadInputRecord(path, r, error)) << c.name;
        // Searching for path and expectation as one string proves that the line number directly
        // follows the file name.
        EXPECT_NE(error.find(path + c.expect), std::string::npos) << c.name << ": " << error;
        // A bad line is named, not echoed whole.
        EXPECT_LT(error.size(), path.size() + 400) << c.name;
    }
    // A FIFO would block the read for ever, a device would never end.
    const std::string fifo = (dir.path() / "fifo.rec").string();
    // This has to be an ASSERT: without the FIFO the loop would go on to test a missing file
    // instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        engine::InputRecord r;
        std::string error;
        EXPECT_FALSE(engine::ReadInputRecord(path, r, error));
        // The whole message is compared here, and it holds no line number, unlike the errors about
        // a file's text.
        EXPECT_EQ(error, path + ": not a regular file");
    }
    engine::InputRecord r;
    std::string error;
    EXPECT_FALSE(engine::ReadInputRecord((dir.path() / "missing.rec").string(), r, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
