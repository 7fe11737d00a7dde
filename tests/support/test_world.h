#pragma once
// A world for tests: builds a scene from a JSON string, steps it at a fixed frame time,
// injects keys and pointers, and captures the log.

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TestWorld {
public:
    /// `assetsDir` defaults to the game's own assets. Without `sceneSystems` animators,
    /// particles and camera brains have no system to step them (a hand-made world).
    explicit TestWorld(std::string assetsDir = CS_ASSETS_DIR, uint64_t seed = 1,
                       bool sceneSystems = true);
    ~TestWorld();

    engine::World& world() { return *world_; }
    /// Builds a scene from JSON text; false with errors in log().
    bool Load(const std::string& sceneJson);
    /// Runs `frames` frames of `dt` seconds each (both clocks advance by dt).
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);

    void KeyDown(const std::string& key) { world_->input().KeyDown(key); }
    void KeyUp(const std::string& key) { world_->input().KeyUp(key); }
    /// Presses a key for the next frame only.
    void TapKey(const std::string& key);
    void PointerDown(float x, float y, int id = 0) { world_->input().PointerDown(id, {x, y}); }
    void PointerMove(float x, float y, int id = 0) { world_->input().PointerMove(id, {x, y}); }
    void PointerUp(float x, float y, int id = 0) { world_->input().PointerUp(id, {x, y}); }

    engine::Object* Find(const std::string& path) { return engine::FindObject(path); }
    template <class T>
    T* Get(const std::string& path) {
        engine::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    /// Every log line since the world was made (or since ClearLog).
    const std::vector<std::string>& log() const { return log_; }
    bool LogContains(const std::string& text) const;
    void ClearLog() { log_.clear(); }

private:
    std::vector<std::string> log_;
    int sink_ = 0;
    std::unique_ptr<engine::World> world_;
};

/// A fresh empty folder under the system temp folder, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// Writes a text file, making its folders.
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace testing_support
