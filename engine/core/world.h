#pragma once
// The running world: loaded scenes, clocks, input, frame tasks and the frame loop. One world
// is current at a time; the static facades (Time, Input, SceneManager, Destroy...) act on it.

#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class Behaviour;
struct FrameProfile;
class Transform;
struct TaskScheduler;

/// A module that takes part in the frame (physics, animation, interface, rendering).
/// Hooks run in the order systems were added.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}             ///< After input is polled (pointer events).
    virtual void PhysicsStep(float /*dt*/) {} ///< Simulation and contact callbacks.
    virtual void Animate(float /*dt*/) {}     ///< Animators and particles.
    virtual void AfterLateUpdate() {}         ///< Camera and layout work after LateUpdate.
    virtual void Render() {}
};

struct WorldConfig {
    std::string assetsDir = "assets";  ///< Holds build.json, scenes/ and resources/.
    uint64_t seed = 0;                 ///< Random seed.
};

class World {
public:
    explicit World(WorldConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the static facades act on; null when none exists.
    static World* Current();

    /// Runs one frame: `realDt` real seconds have passed since the last one.
    void Frame(float realDt);
    /// Application quit: quit steps on every live behaviour, then every scene is torn down.
    void Shutdown();

    /// Opens a scene now (outside the frame): by build index or from a content file.
    /// False (with logged errors) if it failed; nothing of it is left then.
    bool OpenScene(int buildIndex);
    bool OpenSceneFile(const std::string& file);
    /// Builds a scene from JSON text (tests, tools). `file` names it in error messages.
    bool OpenSceneText(const std::string& text, const std::string& file = "<text>");

    /// Systems; the world owns them.
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    /// The first system that is a T, or null. Systems are only ever added, so a system
    /// found stays the first one; it is remembered, as systems are asked for every frame.
    template <class T>
    T* GetSystem() const {
        const void* key = SystemKey<T>();
        for (const FoundSystem& f : foundSystems_)
            if (f.key == key) return static_cast<T*>(f.system);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                foundSystems_.push_back({key, t});
                return t;
            }
        return nullptr;
    }

    /// Sums the wall time of each frame step into `profile` from the next frame on; null
    /// stops. The profile is not owned and must outlive its use.
    void SetProfile(FrameProfile* profile) { profile_ = profile; }

    /// What Destroy queued since the last destruction step, oldest first; entries read as
    /// empty once gone. For systems that let go of it before the frame ends (physics).
    const std::vector<Ref<Object>>& queuedObjectDestroys() const;
    const std::vector<Ref<Behaviour>>& queuedBehaviourDestroys() const;

    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    Resources& resources() { return resources_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene& persistentScene();
    Scene* activeScene() const { return activeScene_; }
    const std::string& assetsDir() const { return config_.assetsDir; }

private:
    friend struct WorldInternal;
    template <class F>
    void ForEachSystem(F&& f);
    template <class T>
    static const void* SystemKey() {
        static constexpr char key = 0;
        return &key;
    }
    struct FoundSystem {
        const void* key;  // SystemKey<T>()
        void* system;     // the T*
    };
    WorldConfig config_;
    TimeState time_;
    InputState input_;
    Resources resources_;
    std::vector<std::unique_ptr<System>> systems_;
    mutable std::vector<FoundSystem> foundSystems_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
    Scene* activeScene_ = nullptr;
    FrameProfile* profile_ = nullptr;
    std::unique_ptr<struct WorldState> state_;
};

namespace world_detail {
// Read by every facade call; kept by the world as the current one changes.
extern constinit World* gCurrent;
}  // namespace world_detail

inline World* World::Current() { return world_detail::gCurrent; }

}  // namespace engine
