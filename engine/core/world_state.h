#pragma once
// Private bookkeeping of a world: per-step behaviour lists, pending starts, frame tasks,
// delayed calls and the destruction queue. Only core .cpp files include this.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/core/world_static.h"

#include <nlohmann/json_fwd.hpp>

#include <coroutine>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TaskState {
    TaskId id = 0;
    Ref<Behaviour> host;
    Object* hostObject = nullptr;  // checked through `host` first
    Task::Handle root;
    std::coroutine_handle<> leaf;  // where to resume
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    int64_t waitFrame = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool killed = false;
    bool running = false;
};

struct DelayedCall {
    Ref<Behaviour> target;
    std::string method;
    double due = 0;
    uint64_t seq = 0;
};

struct DelayedDestroy {
    Ref<Object> target;
    double due = 0;
};

struct PendingLoad {
    int buildIndex = -2;
    std::string file;
    std::shared_ptr<AsyncOperation> op;  // null: load at once
    std::unique_ptr<Scene> staged;       // built, not yet activated
};

/// The behaviours that define one step and are enabled on an active object, in creation
/// order: a frame calls these and never looks at the rest. Kept as activity changes; one
/// that stops leaves a gap in place (its ref emptied), closed once enough gather and no pass
/// runs, so a pass can go on through changes its own calls make.
struct StepList {
    struct Entry {
        uint64_t order = 0;        // the behaviour's creation sequence
        Ref<Behaviour> behaviour;  // empty: a gap
    };
    std::vector<Entry> entries;
    size_t gaps = 0;
    uint64_t moves = 0;  // rises when entries shift (an insertion before the end, a close)
    int passes = 0;      // passes under way
};

struct WorldState {
    StepList fixedUpdate, update, lateUpdate;
    std::vector<Ref<Behaviour>> pendingStart;
    uint64_t nextOrder = 1;
    // Every behaviour made in this world by exact type id, in creation order, so look-ups by
    // type read a few short lists instead of walking the scenes; empty refs are dropped
    // before a list grows.
    struct TypeList {
        const TypeInfo* type = nullptr;
        std::vector<Ref<Behaviour>> live;
    };
    std::vector<TypeList> byType;
    // FindBehavioursByType's last answer for a target type, by the target's id: the same
    // while the hierarchy version it was found at holds.
    struct FoundOfType {
        bool valid = false;
        uint64_t hierarchy = 0;
        std::vector<Behaviour*> found;
    };
    std::vector<FoundOfType> foundOfType;

    std::vector<std::unique_ptr<TaskState>> tasks;
    TaskId nextTaskId = 1;
    bool iteratingTasks = false;

    std::vector<DelayedCall> delayedCalls;
    uint64_t nextCallSeq = 1;
    std::vector<DelayedDestroy> delayedDestroys;

    std::vector<Ref<Object>> destroyObjects;
    std::vector<Ref<Behaviour>> destroyBehaviours;

    std::vector<PendingLoad> loads;
    std::vector<std::string> failedLoadErrors;
    std::map<int, std::function<void(Scene&)>> sceneLoaded;
    int nextListener = 1;
    std::vector<std::string> buildScenes;
    bool buildListRead = false;
    // Scene files as last parsed, by path: a level change reads its scene again, and the
    // parse is reused while the file's text is byte for byte the one parsed.
    struct ParsedScene {
        std::string text;
        std::shared_ptr<const nlohmann::json> json;
    };
    std::map<std::string, ParsedScene, std::less<>> parsedScenes;

    double fixedAccumulator = 0;
    bool quitRequested = false;
    bool shuttingDown = false;

    // World statics by slot index; destroyed last, after every scene has gone.
    std::vector<std::unique_ptr<world_static_detail::Slot>> statics;
};

/// Lifecycle operations shared by the core .cpp files.
struct WorldInternal {
    static WorldState& S();
    static void MakeCurrent(World* w);
    static World& W();
    static void RegisterBehaviour(Behaviour* b);
    /// Puts a behaviour in or takes it out of the step lists after its enabled flag, its
    /// object's activity or its destroy mark changed.
    static void Relist(Behaviour* b);
    /// Closes the gaps of a step list when no pass runs over it.
    static void CloseGaps(StepList& list);
    /// Runs Awake and OnEnable for the behaviours of objects that just became active.
    static void Activate(const std::vector<Object*>& objects);
    static void Deactivate(const std::vector<Object*>& objects);
    /// Sets activity flags below `root` and lists the objects whose flag changed.
    static void Propagate(Object* root, bool parentActive, std::vector<Object*>& changed);
    static void EnableBehaviour(Behaviour* b);
    static void DisableBehaviour(Behaviour* b);
    static void RunPendingStarts();
    static void KillTasksOf(const std::vector<Object*>& objects);
    static void KillTasksOf(Behaviour* b);
    static void RunDestroyQueue();
    static void SweepTasks();
    static void RunTasks();
    static void RunDelayed();
    static void TearDown(Object* o);  // disable and destroy steps for a subtree
    static void RunSceneLoads();
    /// Builds a scene from parsed content; null on failure (nothing left of it). The errors
    /// are logged; a queued load also keeps them in the state's failed-load list.
    static std::unique_ptr<Scene> BuildScene(int buildIndex, const std::string& file,
                                             const std::string* text, bool queued = false);
    /// Logs a queued scene load's error and keeps it for those who must stop on it.
    static void FailLoad(const std::string& error);
    /// Replaces the loaded scenes (but the persistent one) with a built scene.
    static void ActivateScene(std::unique_ptr<Scene> scene);
    static void UnloadScenesExceptPersistent();
    static void MarkDestroyQueued(Object* o);
    static void QueueDestroy(Behaviour* b);
    static void AttachChild(Object& parent, std::unique_ptr<Object> child);
    static void PlaceRoot(Scene& scene, std::unique_ptr<Object> o);
    static void MoveToScene(Object* root, Scene& to);
    static std::string BuildSceneFile(int buildIndex);
    /// Destroys world statics, newest first; ones made meanwhile go too.
    static void DestroyStatics(std::vector<std::unique_ptr<world_static_detail::Slot>>& slots);
    /// Moves what was set while no world existed into the current world.
    static void AdoptStandInStatics();
    /// Empties the stand-in store used while no world exists.
    static void ClearStandInStatics();
};

}  // namespace engine
