#pragma once
// Counts open load operations; when none is open, the chosen loader fades to black and
// brings up the level scene, directly or through a held-back asynchronous load.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/world_static.h"

#include <memory>
#include <string>

namespace game {

class LoadScript : public engine::Behaviour {
public:
    static engine::WorldStatic<engine::Ref<LoadScript>> loadScript;

    /// Opens (+1) or closes (-1) a load operation; `debug` only names it.
    static void AddLoadOperation(bool add, const std::string& debug);
    /// Calls the loader when no operation is open (every time a change leaves it so).
    void CheckLoadOperations();
    static float GetLoadProgress() { return loadProgress; }

    void Awake();
    void Start();

    /// Loads the level scene at once, behind a fade.
    class DirectlyLoad : public engine::Behaviour {
    public:
        void Awake();
        void Start();
        void Load();
    };

    /// Loads the level scene in the background and activates it behind a fade.
    class AsyncLoad : public engine::Behaviour {
    public:
        void Awake();
        void Start();
        void LateUpdate();
        void Load();
        engine::Task LoadYourAsyncScene();
        const std::shared_ptr<engine::AsyncOperation>& operation() const { return asyncLoad; }

    private:
        /// Begins the background load once; its activation is held back.
        void BeginLoad();
        std::shared_ptr<engine::AsyncOperation> asyncLoad;
    };

    static int openOperations() { return _loadOperation; }

private:
    friend class DirectlyLoad;
    friend class AsyncLoad;
    static engine::WorldStatic<float> loadProgress;
    static engine::WorldStatic<int> _loadOperation;
    engine::CallbackList<> loadEnd;
};

}  // namespace game
