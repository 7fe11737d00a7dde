/*
 * Tests the save record from its bytes up to whole files in a real temporary folder. SaveFileTest
 * provides the folder and the save path, LogCapture collects what is logged, and FailingIo breaks
 * one step of a write. A load ends as Loaded, Missing, Broken with the file moved aside, or
 * Refused with a link left alone; the tests check that status together with the names left in the
 * folder. Further tests pin the list rules that decide the stored capacity and version, and kill
 * real child processes during saves.
 */
#include "game/framework/save_file.h"

#include "engine/core/log.h"

#include "support/test_data.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::BoolList;
using game::SaveData;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result, not an error, so a wrong path shows up only
// in the checks that follow.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces any existing content directly, without a temporary file, which is what planting damaged
// files needs. The stream closes on return, so the bytes can be read back at once.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string TestData(const std::string& name) {
    return testing_support::TestDataPath("save/" + name);
}

// Collects log lines and keeps them off standard error for the test's lifetime.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the object must stay where it is until the
    // destructor has removed the sink.
    LogCapture() {
        engine::Log::SetStderr(false);
        id_ = engine::Log::AddSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // The sink goes first, so no later log line can reach the destroyed list. Standard error is
    // then switched on, whatever its state was before the capture.
    ~LogCapture() {
        engine::Log::RemoveSink(id_);
        engine::Log::SetStderr(true);
    }
    bool Has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// A fresh folder per test, removed afterwards.
class SaveFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and that
    // string then holds the real folder name.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cs_save_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = game::SavePathIn(dir);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so targets outside
    // the folder survive.
    void TearDown() override { fs::remove_all(dir); }
    // Lists every direct entry, including temporary files, links and folders, but nothing inside
    // subfolders. Directory order is unspecified, so the names are sorted to be comparable.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
    std::string path;
    // As a member, the capture is already active in SetUp and starts with no lines in each test.
    LogCapture log;
};

// The caller supplies the empty list because its starting capacity is part of what gets saved.
// Flags go in one by one through Add so that growth and version come out as they would in play. A
// missing key throws, so it cannot pass as a default value.
SaveData FromJson(const nlohmann::json& j, BoolList trashes) {
    SaveData d;
    d.privacyPolicyAccepted = j.at("privacyPolicyAccepted");
    d.levelStarts = j.at("levelStarts");
    d.level = j.at("level");
    d.coins = j.at("coins");
    d.capacityMagnet = j.at("capacityMagnet");
    d.capacityCollect = j.at("capacityCollect");
    d.capacityOil = j.at("capacityOil");
    d.capacitySaw = j.at("capacitySaw");
    d.rangeMagnet = j.at("rangeMagnet");
    d.rangeCollect = j.at("rangeCollect");
    d.rangeOil = j.at("rangeOil");
    d.rangeSaw = j.at("rangeSaw");
    for (bool flag : j.at("trashes")) trashes.Add(flag);
    d.trashes = std::move(trashes);
    d.lastProgress = j.at("lastProgress");
    return d;
}

struct Reference {
    const char* name;
    int createdWith;  // the capacity the list was created with
    int capacity;     // backing array length in the file
    std::int32_t version;
};

TEST_F(SaveFileTest, ReferenceFilesMatchTheirValuesBothWays) {
    // "progress" adds 3 flags to a capacity of 8 and keeps it. "maxed" starts at 0 and adds 40,
    // growing through 4, 8, 16 and 32 to 64. Each Add raises the version by one, hence 3 and 40.
    const Reference refs[] = {{"default", 0, 0, 0}, {"progress", 8, 8, 3}, {"maxed", 0, 64, 40}};
    for (const auto& ref : refs) {
        SCOPED_TRACE(ref.name);
        const Bytes bytes = ReadFile(TestData(std::string(ref.name) + ".data"));
        std::ifstream json(TestData(std::string(ref.name) + ".json"));
        // The list built the way the game builds it must land on the file's length and counter.
        const SaveData expected = FromJson(nlohmann::json::parse(json), BoolList(ref.createdWith));
        EXPECT_EQ(expected.trashes.Capacity(), ref.capacity);
        EXPECT_EQ(expected.trashes.Version(), ref.version);

        SaveData read;
        std::string error;
        ASSERT_TRUE(game::DeserializeSaveData(bytes, read, error)) << error;
        EXPECT_EQ(read, expected);
        // Reading alone would not notice a difference in layout, so the record must also serialize
        // to exactly the bytes of the reference file.
        EXPECT_EQ(game::SerializeSaveData(expected), bytes);
    }
}

TEST_F(SaveFileTest, RecordRoundTripsEveryField) {
    SaveData d;
    d.privacyPolicyAccepted = true;
    d.levelStarts = 1;
    d.level = -2;
    d.coins = std::numeric_limits<std::int32_t>::min();
    // The eight upgrade fields get different values, so two fields swapped in reading or writing
    // would show.
    d.capacityMagnet = 4;
    d.capacityCollect = 5;
    d.capacityOil = 6;
    d.capacitySaw = 7;
    d.rangeMagnet = 8;
    d.rangeCollect = 9;
    d.rangeOil = 10;
    d.rangeSaw = 11;
    d.trashes = BoolList(16);
    for (bool flag : {true, false, true, true, false}) d.trashes.Add(flag);
    // Five Adds and this Set make version 6, while the count stays at 5 and the capacity at 16.
    d.trashes.Set(1, true);
    d.lastProgress = 3.75f;
    ASSERT_TRUE(game::WriteSaveFile(path, d));

    game::SaveLoadResult loaded = game::LoadSaveFileDetailed(path);
    EXPECT_EQ(loaded.status, game::SaveLoadStatus::Loaded);
    EXPECT_EQ(loaded.data, d);
    EXPECT_EQ(loaded.data.trashes.Count(), 5);
    EXPECT_EQ(loaded.data.trashes.Capacity(), 16);
    EXPECT_EQ(loaded.data.trashes.Version(), 6);
    EXPECT_TRUE(loaded.data.trashes[1]);
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.data"});
}

TEST(BoolList, FollowsDotNetListRules) {
    LogCapture log;
    BoolList list;
    // The order is count, capacity, version.
    auto state = [&] { return std::vector<int>{list.Count(), list.Capacity(), list.Version()}; };
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 0}));
    // The first Add takes the capacity from 0 to 4; the fifth flag doubles it to 8.
    list.Add(true);
    EXPECT_EQ(state(), (std::vector<int>{1, 4, 1}));
    for (int i = 0; i < 4; ++i) list.Add(false);
    EXPECT_EQ(state(), (std::vector<int>{5, 8, 5}));
    // Set raises the version to 6 even though the flag was false before and the count does not
    // change; Insert then makes it 7 and moves the later flags up by one.
    EXPECT_TRUE(list.Set(1, true));
    EXPECT_TRUE(list.Insert(0, false));
    EXPECT_EQ(state(), (std::vector<int>{6, 8, 7}));
    EXPECT_FALSE(list[0]);
    EXPECT_TRUE(list[1]);
    EXPECT_TRUE(list[2]);
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(state(), (std::vector<int>{5, 8, 8}));
    EXPECT_TRUE(list[0]);
    // Removal shifts the flags down and clears the slot it frees, so no old value is left in the
    // stored array.
    EXPECT_EQ(list.Items()[5], 0);

    // Capacity changes leave the counter alone.
    EXPECT_TRUE(list.SetCapacity(20));
    // A capacity below the count of 5 is refused, since it would cut off flags in use.
    EXPECT_FALSE(list.SetCapacity(3));
    EXPECT_EQ(state(), (std::vector<int>{5, 20, 8}));

    // Index errors change nothing.
    EXPECT_FALSE(list[5]);
    EXPECT_FALSE(list[-1]);
    EXPECT_FALSE(list.Set(5, true));
    EXPECT_FALSE(list.RemoveAt(-1));
    // With 5 flags, index 6 is past even the end position, 5.
    EXPECT_FALSE(list.Insert(6, true));
    EXPECT_EQ(state(), (std::vector<int>{5, 20, 8}));
    EXPECT_TRUE(log.Has("BoolList: read index 5 out of range (count 5)"));

    // Clear keeps the capacity of 20, zeroes the whole array and counts as a single change.
    list.Clear();
    EXPECT_EQ(state(), (std::vector<int>{0, 20, 9}));
    EXPECT_EQ(list.Items(), std::vector<std::uint8_t>(20, 0));
}

TEST(BoolList, StoredPartsAreCheckedAndKeptExactly) {
    BoolList list;
    // A count larger than the array, or a negative one, is refused.
    EXPECT_FALSE(BoolList::FromParts({1, 0}, 3, 0, list));
    EXPECT_FALSE(BoolList::FromParts({1, 0}, -1, 0, list));
    // The counter wraps as the unchecked .NET int does.
    ASSERT_TRUE(BoolList::FromParts({}, 0, std::numeric_limits<std::int32_t>::max(), list));
    list.Add(true);
    EXPECT_EQ(list.Version(), std::numeric_limits<std::int32_t>::min());
    // A new backing array takes only the flags in use.
    ASSERT_TRUE(BoolList::FromParts({1, 1, 1, 1}, 2, 0, list));
    // The count is 2, so the third and fourth stored ones are dropped and the new slots are zero.
    list.SetCapacity(6);
    EXPECT_EQ(list.Items(), (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0}));
}

TEST_F(SaveFileTest, MissingFileGivesTheDefaultRecordAndCreatesNothing) {
    game::SaveLoadResult loaded = game::LoadSaveFileDetailed(path);
    EXPECT_EQ(loaded.status, game::SaveLoadStatus::Missing);
    EXPECT_EQ(loaded.data, SaveData{});
    EXPECT_EQ(loaded.data.capacitySaw, 20);
    // A missing file is a normal first start: no file, no backup and no log line.
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(game::SavePathIn("/data"), "/data/save.data");
    EXPECT_EQ(game::SavePathIn(""), "");
}

// Fails one step of a write; a failed Write has put half of the bytes down first.
class FailingIo : public game::SaveFileIo {
public:
    enum class Step { Write, Sync, Rename };
    explicit FailingIo(Step step) : step_(step) {}
    bool Write(int fd, std::span<const std::uint8_t> bytes) override {
        if (step_ != Step::Write) return SaveFileIo::Write(fd, bytes);
        // Half of the bytes really reach the file, so the caller has a partial temporary file to
        // deal with. errno is set after this call because the call itself may change it.
        SaveFileIo::Write(fd, bytes.first(bytes.size() / 2));
        errno = ENOSPC;
        return false;
    }
    bool Sync(int fd) override {
        if (step_ != Step::Sync) return SaveFileIo::Sync(fd);
        errno = EIO;
        return false;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        if (step_ != Step::Rename) return SaveFileIo::Rename(from, to);
        errno = EACCES;
        return false;
    }

private:
    Step step_;
};

TEST_F(SaveFileTest, InterruptedWriteLeavesThePreviousFileLoadable) {
    SaveData previous;
    previous.level = 3;
    previous.trashes.Add(true);
    ASSERT_TRUE(game::WriteSaveFile(path, previous));
    SaveData next = previous;
    next.level = 4;
    using Step = FailingIo::Step;
    for (auto step : {Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        FailingIo io(step);
        // The options hold the file operations first and the clock second; the clock is left empty
        // here.
        EXPECT_FALSE(game::WriteSaveFile(path, next, {&io, {}}));
        EXPECT_EQ(game::LoadSaveFile(path), previous);
        // Only the save itself remains, so a failed write has removed its own temporary file at
        // whichever step it stopped.
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.data"});
    }
    EXPECT_TRUE(log.Has("SA: cannot write save file " + path + " (writing "));
    EXPECT_TRUE(log.Has("the previous file is unchanged"));

    // What a crash mid-write leaves behind does not disturb loading or the next write.
    WriteFile(path + ".tmp-abc123", Bytes(100, 0x0B));
    EXPECT_EQ(game::LoadSaveFile(path), previous);
    ASSERT_TRUE(game::WriteSaveFile(path, next));
    EXPECT_EQ(game::LoadSaveFile(path), next);
}

// Turns a good file into a bad one by replacing a run of bytes.
Bytes Patched(Bytes bytes, const Bytes& from, const Bytes& to) {
    // Only the first match is replaced, and the new run may have another length. If nothing
    // matches, the test fails and the bytes come back unchanged.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end());
    if (at == bytes.end()) return bytes;
    // Erasing invalidates the old position, so the one it returns is used for the insert.
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(at, to.begin(), to.end());
    return bytes;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Broken {
    const char* name;
    Bytes bytes;
    const char* why;  // part of the logged reason
};

TEST_F(SaveFileTest, BrokenFilesAreMovedAsideOnceAndTheDefaultIsUsed) {
    const Bytes good = ReadFile(TestData("progress.data"));
    // Without this check a shorter file would make the 300 byte cut below run past the end of the
    // data.
    ASSERT_GT(good.size(), 300u) << "progress.data is shorter than the truncated case";
    // The replaced names have the same length as the originals, so only the name is wrong and the
    // bytes around it still fit. The hostile case turns an array length of 8 into 2147483647,
    // which must be rejected by its size. The last case is one byte over the limit.
    const std::vector<Broken> cases = {
        {"empty", {}, "input ends"},
        {"truncated", Bytes(good.begin(), good.begin() + 300), "input ends"},
        {"garbage", Text("this is not a save file"), "does not start with a header"},
        {"other class", Patched(good, Text("SaveData"), Text("ShopData")),
         "is a StandardAssets.ShopData"},
        {"missing member", Patched(good, Text("coins"), Text("gold!")), "member coins"},
        {"hostile length",
         Patched(good, {0x0F, 4, 0, 0, 0, 8, 0, 0, 0}, {0x0F, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
         "array length 2147483647 exceeds"},
        {"unknown record", Patched(good, {0, 0, 0, 0, 0, 0x0B}, {0, 0, 0, 0, 0, 0x15}),
         "MethodCall"},
        {"oversized", Bytes(game::kMaxSaveFileBytes + 1, 0), "larger than"},
    };
    const std::time_t when = 1797970500;  // 2026-12-22 20:15:00 UTC
    // A fixed clock makes the backup name predictable and puts both broken files of a case in the
    // same second.
    const game::SaveFileOptions options{nullptr, [&] { return when; }};
    const std::string first = path + ".broken-20261222T201500Z";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, because a backup left from the case before would push
        // the next one to a "-1" name.
        fs::remove_all(dir);
        fs::create_directory(dir);
        log.lines.clear();
        WriteFile(path, c.bytes);

        game::SaveLoadResult loaded = game::LoadSaveFileDetailed(path, options);
        EXPECT_EQ(loaded.status, game::SaveLoadStatus::Broken);
        EXPECT_EQ(loaded.data, SaveData{});
        EXPECT_NE(loaded.error.find(c.why), std::string::npos) << loaded.error;
        EXPECT_EQ(loaded.backupPath, first);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadFile(first), c.bytes);
        // A broken file is reported exactly once, in a line that names both the save and its
        // backup.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("SA: ", 0), 0u);
        EXPECT_NE(log.lines[0].find(path + " "), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(first), std::string::npos) << log.lines[0];

        // A second broken file in the same second keeps the first backup.
        WriteFile(path, Text("second"));
        loaded = game::LoadSaveFileDetailed(path, options);
        // The name for this second is taken, so a number is added and the first backup keeps its
        // content.
        EXPECT_EQ(loaded.backupPath, first + "-1");
        EXPECT_EQ(ReadFile(first), c.bytes);
        EXPECT_EQ(ReadFile(first + "-1"), Text("second"));
    }
    // Saving afterwards starts a good file again.
    ASSERT_TRUE(game::WriteSaveFile(path, SaveData{}));
    EXPECT_EQ(game::LoadSaveFileDetailed(path).status, game::SaveLoadStatus::Loaded);
}

TEST_F(SaveFileTest, AFolderInThePlaceOfTheFileIsMovedAsideToo) {
    fs::create_directory(path);
    game::SaveLoadResult loaded = game::LoadSaveFileDetailed(path);
    EXPECT_EQ(loaded.status, game::SaveLoadStatus::Broken);
    // The folder is moved as a whole and stays a folder; the save path is then free for a normal
    // write.
    EXPECT_TRUE(fs::is_directory(loaded.backupPath));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(game::WriteSaveFile(path, SaveData{}));
}

TEST_F(SaveFileTest, AFifoOrDeviceIsRefusedWithoutWaitingForIt) {
    // Opening a FIFO with no writer for reading would block the test forever.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // ReadSaveFile only reports the problem and leaves the FIFO in place; the detailed load below
    // is what moves it aside.
    EXPECT_EQ(game::ReadSaveFile(path).error, path + ": not a regular file");
    game::SaveLoadResult loaded = game::LoadSaveFileDetailed(path);
    EXPECT_EQ(loaded.status, game::SaveLoadStatus::Broken);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_fifo(loaded.backupPath));

    // Reading /dev/zero never reaches an end, so the check has to look at what the link points to,
    // not at the link.
    fs::create_symlink("/dev/zero", path);
    EXPECT_EQ(game::ReadSaveFile(path).error, path + ": not a regular file");
}

TEST_F(SaveFileTest, ASaveThroughALinkWritesItsTargetAndKeepsTheLinkAndTheMode) {
    fs::create_directory(dir + "/real");
    const std::string target = dir + "/real/slot.data";
    SaveData first;
    first.coins = 5;
    ASSERT_TRUE(game::WriteSaveFile(target, first));
    // mkstemp creates files with mode 0600, so finding 0640 after the second save shows that the
    // mode was carried over to the new file.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    fs::create_symlink("real/slot.data", path);  // relative, as a player would make it

    EXPECT_EQ(game::LoadSaveFileDetailed(path).data.coins, 5);
    SaveData second;
    second.coins = 9;
    ASSERT_TRUE(game::WriteSaveFile(path, second));
    // Renaming a new file onto the link's own path would replace the link, so the save has to work
    // on the resolved target.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(game::LoadSaveFile(target).coins, 9);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left next to the link; this list does not look inside "real".
    EXPECT_EQ(Entries(), (std::vector<std::string>{"real", "save.data"}));
}

TEST_F(SaveFileTest, ALinkToAnythingButAFileOrANewFileInsideIsRefusedAndLeftAlone) {
    char outsidePattern[] = "/tmp/cs_outside_XXXXXX";
    ASSERT_NE(::mkdtemp(outsidePattern), nullptr);
    const std::string outside = outsidePattern;
    fs::create_directory(outside + "/folder");
    WriteFile(outside + "/folder/kept", Text("mine"));
    // In order: a folder, a device, a file that does not exist outside the save folder, and a link
    // that points to itself.
    const std::string targets[] = {outside + "/folder", "/dev/null", outside + "/nothing", "save.data"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // Removes the link from the round before, never its target.
        fs::remove(path);
        fs::create_symlink(target, path);
        const game::SaveLoadResult loaded = game::LoadSaveFileDetailed(path);
        EXPECT_EQ(loaded.status, game::SaveLoadStatus::Refused);
        EXPECT_NE(loaded.error.find(path + " is a link"), std::string::npos) << loaded.error;
        EXPECT_FALSE(game::WriteSaveFile(path, SaveData{}));
        // Unlike a broken file, a refused link is not moved aside: after a load and a save it
        // still points to the same target.
        EXPECT_EQ(fs::read_symlink(path), target);
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.data"});
    }
    EXPECT_EQ(ReadFile(outside + "/folder/kept"), Text("mine"));
    EXPECT_FALSE(fs::exists(outside + "/nothing"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // This folder lies outside the fixture's own, so TearDown would not remove it.
    fs::remove_all(outside);

    // A link to a file not made yet inside the folder is the player's own choice of name.
    fs::remove(path);
    fs::create_symlink("slot1.data", path);
    // The link has no target yet, so the load reports Missing and not Refused; the write then
    // creates slot1.data and keeps the link.
    EXPECT_EQ(game::LoadSaveFileDetailed(path).status, game::SaveLoadStatus::Missing);
    ASSERT_TRUE(game::WriteSaveFile(path, SaveData{}));
    EXPECT_TRUE(fs::is_regular_file(dir + "/slot1.data"));
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST_F(SaveFileTest, TemporaryFilesOfKilledSavesAreRemovedAndOthersKept) {
    // What a save killed between creating and renaming its file leaves behind.
    for (const char* name : {"save.data.tmp-a1B2c3", "save.data.tmp-ZZZZZZ"})
        WriteFile(dir + "/" + name, Bytes(100, 1));
    // Not ours: other names, a different length, a folder.
    for (const char* name : {"other.data.tmp-a1B2c3", "save.data.tmp-abc", "save.data.tmp-a1B2c3d",
                             "save.data.tmp-a1.2c3", "save.data.broken-20261222T201500Z"})
        WriteFile(dir + "/" + name, Bytes(1, 1));
    // Its name fits the temporary pattern, but it is a folder and must stay.
    fs::create_directory(dir + "/save.data.tmp-dir000");
    // A save still being written holds its lock.
    std::string live = dir + "/save.data.tmp-XXXXXX";
    const int fd = ::mkstemp(live.data());
    ASSERT_GE(fd, 0);
    // flock belongs to the opened file, not the process, so the cleanup meets this lock even
    // though it runs in the same process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    // Only the two abandoned files count; the locked one has a matching name too but is still in
    // use.
    EXPECT_EQ(game::RemoveStaleSaveTemps(path), 2);
    ::close(fd);
    std::vector<std::string> kept = {
        "other.data.tmp-a1B2c3", "save.data.broken-20261222T201500Z", "save.data.tmp-a1.2c3",
        "save.data.tmp-a1B2c3d", "save.data.tmp-abc",  "save.data.tmp-dir000",
        fs::path(live).filename().string()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(), kept);
    // Closing the descriptor released the lock, so the same file now counts as abandoned.
    EXPECT_EQ(game::RemoveStaleSaveTemps(path), 1);  // its writer is gone now
}

TEST_F(SaveFileTest, AfterKillsDuringSavesNoTemporaryFileOutlivesTheNextStart) {
    SaveData data;
    data.coins = 1;
    // A complete save exists before the first kill, so every later load must succeed, however
    // early the child dies.
    ASSERT_TRUE(game::WriteSaveFile(path, data));
    // The fixed seed repeats the same series of random numbers, though where each kill lands still
    // depends on timing.
    std::mt19937 random(7);
    int leftBehind = 0;
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework; only
            // SIGKILL ends it.
            for (;;) game::WriteSaveFile(path, data);
        }
        ::usleep(std::uniform_int_distribution<unsigned>(200, 3000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so its locks are gone. More than one entry means that
        // this kill left a temporary file behind.
        leftBehind += Entries().size() > 1;
        game::RemoveStaleSaveTemps(path);
        ASSERT_EQ(Entries(), std::vector<std::string>{"save.data"}) << "after kill " << kill;
        ASSERT_EQ(game::LoadSaveFileDetailed(path).status, game::SaveLoadStatus::Loaded);
    }
    // NOTE: how many kills land inside a write depends on the machine; zero would mean the
    // test no longer shows anything.
    EXPECT_GT(leftBehind, 0);
}

}  // namespace
