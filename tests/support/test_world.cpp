/*
 * Owns an engine world for the length of a test and copies each log message into a list the test
 * can search. Frames run only when a step or tap asks for them, so time moves by known amounts.
 * The file helpers below work without a world.
 */
#include "support/test_world.h"

#include "engine/core/time.h"
#include "engine/kits/scene_systems.h"

#include <fstream>
#include <random>

namespace testing_support {

TestWorld::TestWorld(std::string assetsDir, uint64_t seed, bool sceneSystems) {
    engine::Log::SetStderr(false);
    // Added before the world is made, so messages from its construction are captured too.
    sink_ = engine::Log::AddSink(
        [this](engine::LogLevel, std::string_view m) { log_.emplace_back(m); });
    engine::WorldConfig config;
    config.assetsDir = std::move(assetsDir);
    config.seed = seed;
    world_ = std::make_unique<engine::World>(config);
    if (sceneSystems) engine::AddSceneSystems(*world_);
}

TestWorld::~TestWorld() {
    // The world goes first so that its closing messages still reach the sink, which writes into
    // this object.
    world_.reset();
    engine::Log::RemoveSink(sink_);
}

bool TestWorld::Load(const std::string& sceneJson) { return world_->OpenSceneText(sceneJson); }

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world_->Frame(dt);
}

void TestWorld::StepSeconds(double seconds, float dt) {
    // The small slack keeps rounding in the summed time from costing an extra frame. dt must be
    // above 0 or the loop does not end.
    const double end = world_->time().unscaledTime + seconds - 1e-9;
    while (world_->time().unscaledTime < end) world_->Frame(dt);
}

void TestWorld::TapKey(const std::string& key) {
    world_->input().KeyDown(key);
    // The key is down for this whole frame; the release shows from the next one.
    world_->Frame(1.0f / 60.0f);
    world_->input().KeyUp(key);
}

bool TestWorld::LogContains(const std::string& text) const {
    for (const std::string& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("canalsweep-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testing_support
