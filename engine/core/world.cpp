// The frame loop and the world's facades.
#include "engine/core/world.h"

#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

using WI = WorldInternal;

constinit World* world_detail::gCurrent = nullptr;

namespace {
using world_detail::gCurrent;
// Every world alive, oldest first: when the current one goes, the newest other one (a tool's
// short-lived check world inside a run, say) hands the facades back to the run's world.
std::vector<World*> gLive;
// Held for the whole process, so it keeps its value when one world replaces another.
std::string gPersistentDataPath = ".";

// A type's step table holds null for a step it does not define, and such a step is skipped.
void CallStep(Behaviour* b, Step s) {
    if (auto fn = b->type().steps[static_cast<int>(s)]) fn(b);
}

/// Calls a step on every active and enabled behaviour of a list, in creation order. One that
/// a call turns on later in the order is called in the same pass, one turned off is not.
void RunStepList(StepList& list, Step step, uint64_t createdBefore) {
    ++list.passes;
    auto& e = list.entries;
    size_t i = 0;
    uint64_t moves = list.moves, last = 0;
    bool begun = false;
    for (;;) {
        if (list.moves != moves) {
            // Entries shifted under the pass: find the place after the last one met.
            moves = list.moves;
            i = !begun ? 0
                       : static_cast<size_t>(
                             std::upper_bound(
                                 e.begin(), e.end(), last,
                                 [](uint64_t o, const StepList::Entry& x) { return o < x.order; }) -
                             e.begin());
        }
        // Behaviours created during the pass get the step from the next pass on.
        if (i >= e.size() || e[i].order >= createdBefore) break;
        last = e[i].order;
        begun = true;
        Behaviour* b = e[i].behaviour.get();
        ++i;
        if (b) CallStep(b, step);
    }
    --list.passes;
    WI::CloseGaps(list);
}

/// Adds the wall time of each step to the profile, when there is one: every step of a frame
/// the profile draws for timing, and on any frame a step that has rare work to do (see
/// frame_profile.h for why not every step of every frame).
class Laps {
public:
    explicit Laps(FrameProfile* p) : p_(p), timed_(p && p->DrawTimedFrame()) {
        if (!p_) return;
        ++p_->frames;
        if (!timed_) return;
        ++p_->timedFrames;
        last_ = Clock::now();
    }
    /// Call before a step with rare work: its lap starts here on a frame not timed.
    void Before(bool rare) {
        if (rare && p_ && !timed_) last_ = Clock::now();
    }
    /// The step just ended.
    void operator()(FrameStep step, bool rare = false) {
        if (!timed_ && !(rare && p_)) return;
        const auto now = Clock::now();
        auto& sums = rare ? p_->rare : p_->sampled;
        sums[static_cast<size_t>(step)] += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    FrameProfile* p_;
    bool timed_;
    Clock::time_point last_;
};
}  // namespace

WorldState& WI::S() { return *gCurrent->state_; }
World& WI::W() { return *gCurrent; }
void WI::MakeCurrent(World* w) {
    gCurrent = w;
    world_static_detail::gCurrentSlots = w ? &w->state_->statics : nullptr;
}

World::World(WorldConfig config)
    : config_(std::move(config)),
      resources_(config_.assetsDir + "/resources"),
      state_(std::make_unique<WorldState>()) {
    if (gCurrent) Log::Warning("a second world was made; it replaces the current one");
    WI::MakeCurrent(this);
    gLive.push_back(this);
    WI::AdoptStandInStatics();
    scenes_.push_back(std::make_unique<Scene>(-1, "DontDestroyOnLoad", ""));
    Random::InitState(config_.seed);
}

World::~World() {
    World* previous = gCurrent;
    WI::MakeCurrent(this);
    state_->shuttingDown = true;
    for (auto& scene : scenes_) {
        for (auto& root : scene->roots_) WI::TearDown(root.get());
    }
    for (auto& t : state_->tasks)
        if (t->root) t->root.destroy();
    state_->tasks.clear();
    scenes_.clear();
    // A system's destructor that asks for another one finds it by a fresh search, and what
    // such a search remembers goes with the systems.
    foundSystems_.clear();
    systems_.clear();
    foundSystems_.clear();
    WI::DestroyStatics(state_->statics);
    std::erase(gLive, this);
    WI::MakeCurrent(previous != this ? previous : gLive.empty() ? nullptr : gLive.back());
    if (!gCurrent) WI::ClearStandInStatics();
}

Scene& World::persistentScene() { return *scenes_.front(); }

const std::vector<Ref<Object>>& World::queuedObjectDestroys() const {
    return state_->destroyObjects;
}
const std::vector<Ref<Behaviour>>& World::queuedBehaviourDestroys() const {
    return state_->destroyBehaviours;
}

template <class F>
void World::ForEachSystem(F&& f) {
    // By index: a hook may add a system (modules add theirs on first use).
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

void World::Frame(float realDt) {
    WI::MakeCurrent(this);
    WorldState& s = *state_;
    TimeState& t = time_;
    realDt = std::max(0.0f, realDt);
    ++t.frameCount;
    t.unscaledDeltaTime = realDt;
    t.unscaledTime += realDt;
    t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    Laps lap(profile_);

    // 1. Input was fed in by the runner; systems turn it into pointer events.
    ForEachSystem([](System& sys) { sys.BeginFrame(); });
    lap(FrameStep::Input);
    // 2. Start steps.
    const bool starting = !s.pendingStart.empty();
    lap.Before(starting);
    WI::RunPendingStarts();
    lap(FrameStep::Starts, starting);
    // 3. Physics steps.
    {
        s.fixedAccumulator += t.deltaTime;
        int steps = 0;
        const float frameDelta = t.deltaTime;
        while (s.fixedAccumulator >= t.fixedDeltaTime && steps < t.maxPhysicsStepsPerFrame) {
            t.inFixedStep = true;
            t.deltaTime = t.fixedDeltaTime;
            RunStepList(s.fixedUpdate, Step::FixedUpdate, s.nextOrder);
            ForEachSystem([&](System& sys) { sys.PhysicsStep(t.fixedDeltaTime); });
            t.fixedTime += t.fixedDeltaTime;
            s.fixedAccumulator -= t.fixedDeltaTime;
            t.inFixedStep = false;
            t.deltaTime = frameDelta;
            ++steps;
            WI::RunPendingStarts();
        }
        // Drop what could not be simulated rather than spiralling.
        if (steps == t.maxPhysicsStepsPerFrame) s.fixedAccumulator = 0;
    }
    lap(FrameStep::Physics);
    // 4. Frame updates.
    RunStepList(s.update, Step::Update, s.nextOrder);
    lap(FrameStep::Update);
    // 5. Frame tasks and delayed calls.
    WI::RunTasks();
    WI::RunDelayed();
    lap(FrameStep::Tasks);
    // 6. Animators and particles.
    ForEachSystem([&](System& sys) { sys.Animate(t.deltaTime); });
    lap(FrameStep::Animate);
    // 7. After all updates.
    RunStepList(s.lateUpdate, Step::LateUpdate, s.nextOrder);
    ForEachSystem([](System& sys) { sys.AfterLateUpdate(); });
    lap(FrameStep::LateUpdate);
    // 8. Render, destruction, scene change.
    ForEachSystem([](System& sys) { sys.Render(); });
    lap(FrameStep::Render);
    const bool destroying = !s.destroyObjects.empty() || !s.destroyBehaviours.empty();
    lap.Before(destroying);
    WI::RunDestroyQueue();
    lap(FrameStep::Destroy, destroying);
    const bool loading = !s.loads.empty();
    lap.Before(loading);
    WI::RunSceneLoads();
    input_.EndFrame();
    lap(FrameStep::SceneLoad, loading);
}

void World::Shutdown() {
    WI::MakeCurrent(this);
    WorldState& s = *state_;
    if (s.shuttingDown) return;
    s.shuttingDown = true;
    // Quit steps run in creation order. The tree mostly lists behaviours in that order
    // already, so the sort is skipped when it has nothing to do.
    struct Quitting {
        uint64_t order;
        Ref<Behaviour> ref;
    };
    std::vector<Quitting> all;
    std::vector<Object*> stack;
    for (auto& scene : scenes_) {
        for (auto& root : scene->roots_) {
            stack.assign(1, root.get());
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                for (auto& b : o->behaviours_) all.push_back({b->order_, Ref<Behaviour>(b.get())});
                for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                    stack.push_back(it->get());
            }
        }
    }
    auto earlier = [](const Quitting& a, const Quitting& b) { return a.order < b.order; };
    if (!all.empty() && !std::is_sorted(all.begin(), all.end(), earlier)) {
        // Orders are unique; those of a level's behaviours lie close together, so each is
        // placed at its order's slot in one pass. Widely spread orders are sorted.
        const auto [lo, hi] = std::minmax_element(all.begin(), all.end(), earlier);
        const uint64_t span = hi->order - lo->order;
        if (all.size() < UINT32_MAX && span < 4 * static_cast<uint64_t>(all.size())) {
            constexpr uint32_t kEmpty = UINT32_MAX;
            std::vector<uint32_t> at(static_cast<size_t>(span) + 1, kEmpty);
            const uint64_t first = lo->order;
            for (size_t i = 0; i < all.size(); ++i) at[static_cast<size_t>(all[i].order - first)] = static_cast<uint32_t>(i);
            std::vector<Quitting> placed;
            placed.reserve(all.size());
            for (uint32_t i : at)
                if (i != kEmpty) placed.push_back(all[i]);
            all.swap(placed);
        } else {
            std::sort(all.begin(), all.end(), earlier);
        }
    }
    for (auto& q : all) {
        Behaviour* b = q.ref.get();
        if (b && b->awoken_ && b->gameObject().activeInHierarchy())
            CallStep(b, Step::OnApplicationQuit);
    }
    for (auto& scene : scenes_) {
        for (auto& root : scene->roots_) WI::TearDown(root.get());
    }
    for (auto& scene : scenes_) scene->roots_.clear();
}

// ---- delayed calls ----

void Behaviour::Invoke(std::string_view method, float delay) {
    if (!type().FindMethod(method)) {
        Log::Error("Invoke: " + type().name + " has no method \"" + std::string(method) + "\"");
        return;
    }
    // The due time is in scaled game time: at time 10 a delay of 1.5 gives 11.5, and a time scale
    // of 0 holds the call back. Negative delays count as 0.
    WorldState& s = WI::S();
    s.delayedCalls.push_back(
        {Ref<Behaviour>(this), std::string(method), Time::time() + std::max(0.0f, delay),
         s.nextCallSeq++});
}

void Behaviour::CancelInvoke() {
    std::erase_if(WI::S().delayedCalls, [this](const DelayedCall& c) { return c.target == this; });
}

void Behaviour::CancelInvoke(std::string_view method) {
    std::erase_if(WI::S().delayedCalls, [&](const DelayedCall& c) {
        return c.target == this && c.method == method;
    });
}

bool Behaviour::IsInvoking(std::string_view method) const {
    for (const DelayedCall& c : WI::S().delayedCalls)
        if (c.target == this && c.method == method) return true;
    return false;
}

void WI::RunDelayed() {
    WorldState& s = S();
    const double now = W().time().time;
    if (!s.delayedCalls.empty()) {
        // Due calls are copied out and erased before any of them runs, because a method may change
        // the list through Invoke or CancelInvoke. A call added with no delay from here waits for
        // the next frame.
        std::vector<DelayedCall> due;
        for (const DelayedCall& c : s.delayedCalls)
            if (c.due <= now) due.push_back(c);
        std::erase_if(s.delayedCalls, [now](const DelayedCall& c) { return c.due <= now; });
        // Calls due at the same moment run in the order they were scheduled.
        std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (const DelayedCall& c : due) {
            Behaviour* b = c.target.get();
            // An earlier call in this batch may have destroyed the target or queued it for
            // destruction.
            if (!b || b->destroyQueued_) continue;
            if (const MethodFn* fn = b->type().FindMethod(c.method)) (*fn)(b, nullptr);
        }
    }
    if (!s.delayedDestroys.empty()) {
        std::vector<Ref<Object>> due;
        for (const DelayedDestroy& d : s.delayedDestroys)
            if (d.due <= now) due.push_back(d.target);
        std::erase_if(s.delayedDestroys, [now](const DelayedDestroy& d) { return d.due <= now; });
        for (auto& r : due) Destroy(r.get());
    }
}

// ---- facades ----

namespace Time {
TimeState& State() { return World::Current()->time(); }
double time() { return State().time; }
double unscaledTime() { return State().unscaledTime; }
// A sum of frame times rather than a clock reading, so it stays the same throughout a frame.
double realtimeSinceStartup() { return State().unscaledTime; }
double fixedTime() { return State().fixedTime; }
float deltaTime() { return State().deltaTime; }
float unscaledDeltaTime() { return State().unscaledDeltaTime; }
float fixedDeltaTime() { return State().fixedDeltaTime; }
float timeScale() { return State().timeScale; }
void SetTimeScale(float scale) {
    // Zero is accepted and stops deltaTime, and with it fixed steps and delayed calls. A rejected
    // value leaves the old scale in force.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("time scale must be a number >= 0; keeping " +
                     std::to_string(State().timeScale));
        return;
    }
    State().timeScale = scale;
}
int64_t frameCount() { return State().frameCount; }
}  // namespace Time

namespace Application {
void SetTargetFrameRate(int fps) { Time::State().targetFrameRate = fps; }
int targetFrameRate() { return Time::State().targetFrameRate; }
void SetVSyncCount(int count) { Time::State().vSyncCount = std::clamp(count, 0, 4); }
int vSyncCount() { return Time::State().vSyncCount; }
void Quit() { WI::S().quitRequested = true; }
bool isQuitting() { return World::Current() && WI::S().quitRequested; }
bool canQuit() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}
const std::string& persistentDataPath() { return gPersistentDataPath; }
void SetPersistentDataPath(std::string path) { gPersistentDataPath = std::move(path); }
}  // namespace Application

Resources& ResourcesOf::Current() { return World::Current()->resources(); }

}  // namespace engine
