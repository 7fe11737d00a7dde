// The player's files in the data folder, as the program meets them: output options never
// overwrite them, links the game does not follow stop the run untouched, one copy runs per
// folder, and a signal ends a run with its save written and its recording closed.
#include "engine/core/input_record.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

struct GameRun {
    int status = -1;  ///< exit code; 128 + N for a process ended by signal N
    std::string output;
};

/// Runs the game with `args`, stdout and stderr together.
GameRun RunGame(const std::string& args) {
    GameRun r;
    FILE* pipe = ::popen((std::string(CS_GAME_EXE) + " " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char chunk[4096];
    while (const size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) r.output.append(chunk, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

/// A copy of the game running beside the test, its output in `log`.
struct Background {
    pid_t pid = -1;
    Background(const std::string& args, const std::string& log) {
        const std::string cmd = "exec " + std::string(CS_GAME_EXE) + " " + args + " >" + log + " 2>&1";
        const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
        if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = -1;
    }
    /// Exit code, 128 + N when ended by signal N; -1 when it is still running after 30 s.
    int Wait() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (pid >= 0 && std::chrono::steady_clock::now() < until) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (done < 0) return -1;
            ::usleep(20000);
        }
        return -1;
    }
    ~Background() {
        if (pid < 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

std::string Read(const fs::path& path);

/// Waits up to 60 s for `done`.
template <class F>
bool WaitFor(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        ::usleep(20000);
    }
    return true;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A data folder with a save at level 3.
struct Folder {
    TempDir dir;
    std::string data = dir.str() + "/data";
    std::string save = data + "/save.data";
    Folder() {
        fs::create_directories(data);
        RunGame("save set " + save + " level=3 coins=77 privacyPolicyAccepted=true");
    }
};

TEST(DataFolderTest, OutputOptionsNeverOverwriteTheGamesOwnFiles) {
    Folder f;
    WriteFile(f.data + "/prefs.json", "{\"music\": 0}\n");
    fs::create_symlink(f.save, f.dir.path() / "alias.data");
    const std::string before = Read(f.save);
    const std::string outputs[] = {
        "--record " + f.save,
        "--record " + f.data + "/../data/save.data",
        "--record " + f.dir.str() + "/alias.data",
        "--dump-scene " + f.save,
        "--dump-scene " + f.data + "/save.data.tmp-Ab12Cd",
        "--dump-scene " + f.data + "/save.data.broken-20270101T000000Z",
        "--record " + f.data + "/prefs.json",
        "--record " + f.data + "/canalsweep.lock",
        "--dump-scene " + f.data + "/save.data.broken-x --dump-at 5",
    };
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        const GameRun r = RunGame("--headless --frames 5 --data-dir " + f.data + " " + output);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("refused, it would overwrite the game's own"), std::string::npos)
            << r.output;
        EXPECT_EQ(Read(f.save), before);
    }
    EXPECT_EQ(Read(f.data + "/prefs.json"), "{\"music\": 0}\n");
    EXPECT_FALSE(fs::exists(f.data + "/save.data.tmp-Ab12Cd"));
    // Next to the save is fine.
    EXPECT_EQ(RunGame("--headless --frames 5 --data-dir " + f.data + " --record " + f.data +
                      "/run.rec").status,
              0);
}

TEST(DataFolderTest, LinksTheGameDoesNotFollowStopTheRunAndStayAsTheyAre) {
    TempDir outside;
    fs::create_directory(outside.path() / "folder");
    struct Case {
        const char* file;
        fs::path target;
        const char* why;
    };
    const Case cases[] = {
        {"save.data", outside.path() / "folder", "which is a folder"},
        {"save.data", "/dev/null", "which is not a regular file"},
        {"save.data", outside.path() / "nothing", "which does not exist and is outside"},
        {"prefs.json", outside.path() / "folder", "which is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target.string());
        TempDir dir;
        const fs::path link = dir.path() / c.file;
        fs::create_symlink(c.target, link);
        const GameRun r = RunGame("--headless --frames 30 --data-dir " + dir.str());
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(link.string() + " is a link to " + c.target.string() + ", " + c.why),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(fs::read_symlink(link), c.target);
        EXPECT_TRUE(fs::is_empty(outside.path() / "folder"));
        EXPECT_FALSE(fs::exists(outside.path() / "nothing"));
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
}

TEST(DataFolderTest, OneCopyRunsPerFolderAndAKilledCopyNeverBlocks) {
    Folder f;
    const std::string lock = f.data + "/canalsweep.lock";
    const std::string run = "--headless --data-dir " + f.data;
    for (int endWith : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(endWith);
        fs::remove(lock);
        Background first(run, f.dir.str() + "/first.log");
        const std::string pid = std::to_string(first.pid);
        ASSERT_TRUE(WaitFor([&] { return Read(lock) == pid + "\n"; })) << Read(f.dir.str() + "/first.log");
        const GameRun second = RunGame(run + " --frames 5");
        EXPECT_EQ(second.status, 2) << second.output;
        EXPECT_NE(second.output.find("is in use by process " + pid), std::string::npos) << second.output;
        // The save tool is refused as well, so the game cannot write over its change; showing
        // the file only reads it and goes on.
        const GameRun set = RunGame("save set " + f.save + " coins=424242");
        EXPECT_EQ(set.status, 2) << set.output;
        EXPECT_NE(set.output.find("save set: the data folder " + f.data + " is in use by process " +
                                  pid),
                  std::string::npos)
            << set.output;
        const GameRun shown = RunGame("save show " + f.save);
        EXPECT_EQ(shown.status, 0) << shown.output;
        EXPECT_EQ(shown.output.find("424242"), std::string::npos) << shown.output;
        ::kill(first.pid, endWith);
        EXPECT_EQ(first.Wait(), 128 + endWith);
        // The lock file stays behind; the next copy takes it over.
        EXPECT_EQ(RunGame(run + " --frames 5").status, 0);
    }
    EXPECT_NE(RunGame("save show " + f.save).output.find("\"level\":3"), std::string::npos);
}

TEST(DataFolderTest, ASignalEndsTheRunWithTheSaveWrittenAndTheRecordingWhole) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        Folder f;
        const std::string rec = f.dir.str() + "/run.rec";
        const std::string before = RunGame("save show " + f.save).output;
        // The autopilot's first haptic pulse starts SDL's controller support, which once
        // turned these signals into quit events that no headless run read.
        Background game("--headless --autoplay --data-dir " + f.data + " --record " + rec,
                        f.dir.str() + "/game.log");
        ASSERT_TRUE(WaitFor([&] {
            const std::string text = Read(rec);
            return text.find("\nf 3000 ") != std::string::npos;
        }));
        ::kill(game.pid, sig);
        EXPECT_EQ(game.Wait(), 128 + sig) << Read(f.dir.str() + "/game.log");
        engine::InputRecord r;
        std::string error;
        EXPECT_TRUE(engine::ReadInputRecord(rec, r, error)) << error;
        EXPECT_GT(r.frames.size(), 0u);
        const GameRun shown = RunGame("save show " + f.save);
        EXPECT_EQ(shown.status, 0) << shown.output;
        // The quit wrote the level's progress.
        EXPECT_NE(shown.output, before) << shown.output;
    }
}

}  // namespace
