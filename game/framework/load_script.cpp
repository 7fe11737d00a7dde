/*
 * Counts open load operations and starts the level change when the count is zero or below.
 * LoadScript opens the first operation in Awake and creates one of two loaders in Start; the
 * loader's Awake adds its Load to loadEnd, which CheckLoadOperations invokes. DirectlyLoad loads
 * scene 1 after the fade to black, while AsyncLoad loads it beforehand and only activates it after
 * the fade.
 */
#include "game/framework/load_script.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/framework/fade_script.h"
#include "game/framework/sa.h"
#include "game/services/event_script.h"

#include <climits>

namespace game {

engine::WorldStatic<engine::Ref<LoadScript>> LoadScript::loadScript;
engine::WorldStatic<float> LoadScript::loadProgress;
engine::WorldStatic<int> LoadScript::_loadOperation;

CS_TYPE(LoadScript) {}
CS_TYPE_NAMED(LoadScript::DirectlyLoad, "DirectlyLoad") {}
CS_TYPE_NAMED(LoadScript::AsyncLoad, "AsyncLoad") {}

void LoadScript::AddLoadOperation(bool add, const std::string& debug) {
    (void)debug;
    // The count saturates: unbalanced closes must not wrap it around.
    if (add && _loadOperation < INT_MAX) ++_loadOperation;
    if (!add && _loadOperation > INT_MIN) --_loadOperation;
    if (LoadScript* s = loadScript.get()) s->CheckLoadOperations();
}

void LoadScript::CheckLoadOperations() {
    // An empty loadEnd means no loader has subscribed yet. The check then does nothing and is
    // repeated at the next AddLoadOperation.
    if (_loadOperation <= 0 && !loadEnd.empty()) loadEnd.Invoke();
}

void LoadScript::Awake() {
    loadScript = this;
    // This operation keeps an early open and close by another object from reaching zero: the count
    // goes 1, 2, 1.
    AddLoadOperation(true, "Init");
}

void LoadScript::Start() {
    const SettingsData* settings = SA::State().settings;
    // Without settings the direct loader is used.
    const bool async = settings && settings->loadSettings.loadingType == LoadingType::async;
    engine::Object* o = engine::CreateObject(async ? "AsyncLoad" : "DirectlyLoad");
    if (async)
        o->AddComponent<AsyncLoad>();
    else
        o->AddComponent<DirectlyLoad>();
}

// ---- DirectlyLoad ----

void LoadScript::DirectlyLoad::Awake() {
    // The loader dies with the start-up scene; the counter outlives it.
    engine::Ref<DirectlyLoad> self(this);
    if (LoadScript* s = loadScript.get())
        s->loadEnd.Add([self] {
            if (self) self->Load();
        });
    // There is no background load to measure, so the progress is full from the start and the bar
    // follows its time ramp alone.
    loadProgress = 1;
}

void LoadScript::DirectlyLoad::Start() { FadeScript::StartFade(false, [] {}); }

void LoadScript::DirectlyLoad::Load() {
    // The scene change waits in the callback so that the black overlay covers it. Without an
    // overlay StartFade runs the callback at once.
    FadeScript::StartFade(true, [] {
        SA::LoadScene(1);
        EventScript::LoadSceneFinished();
    });
}

// ---- AsyncLoad ----

void LoadScript::AsyncLoad::Awake() {
    engine::Log::Info("SA: Loading async");
    engine::Ref<AsyncLoad> self(this);
    if (LoadScript* s = loadScript.get())
        s->loadEnd.Add([self] {
            if (self) self->Load();
        });
}

void LoadScript::AsyncLoad::Start() {
    engine::Ref<AsyncLoad> self(this);
    // The background load waits for the fade-in to end, unless Load comes first.
    FadeScript::StartFade(false, [self] {
        if (self) self->BeginLoad();
    });
}

void LoadScript::AsyncLoad::BeginLoad() {
    if (asyncLoad) return;
    StartCoroutine(LoadYourAsyncScene());
    // Relies on the coroutine having run up to its first co_await, by which time asyncLoad is set.
    if (asyncLoad) asyncLoad->allowSceneActivation = false;
}

engine::Task LoadScript::AsyncLoad::LoadYourAsyncScene() {
    asyncLoad = engine::SceneManager::LoadSceneAsync(1);
    while (!asyncLoad->isDone) co_await engine::NextFrame();
}

void LoadScript::AsyncLoad::LateUpdate() {
    // Treats 0.9 as fully loaded, since a load whose activation is held back waits there: 0.45
    // reads as 0.5, and 0.9 as 1.
    if (asyncLoad) loadProgress = asyncLoad->progress / 0.9f;
}

void LoadScript::AsyncLoad::Load() {
    // The fade to black replaces the fade-in whose action would begin the load, so begin it
    // here if it has not begun: activation must never be allowed on a load that never began.
    BeginLoad();
    engine::Ref<AsyncLoad> self(this);
    FadeScript::StartFade(true, [self] {
        // Activation is released only when the fade is over, so the switch to the new scene
        // happens behind black.
        if (self && self->asyncLoad) self->asyncLoad->allowSceneActivation = true;
        EventScript::LoadSceneFinished();
    });
}

}  // namespace game
