/*
 * Starts coroutines as frame tasks, records what they wait for, resumes them when due and frees
 * them. One TaskState covers a started task and the chain of tasks it awaits: root is the
 * outermost coroutine frame, leaf the coroutine to resume next. Waits write into that state;
 * RunTasks, called once per World::Frame, checks host and wait, then resumes the leaf. Stopping
 * only sets killed, and SweepTasks does the destroying, so no coroutine frame is freed while it
 * executes.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/world_state.h"

#include <algorithm>
#include <exception>

namespace engine {

using WI = WorldInternal;

void Task::promise_type::unhandled_exception() {
    // Game code does not throw; a throwing task is a programming error worth stopping on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("frame task threw: ") + e.what());
    } catch (...) {
        Log::Error("frame task threw");
    }
    std::terminate();
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested task passes control straight back to the task awaiting it; a root task marks the
    // state done, and the noop handle lets resume() return to Resume.
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    // Sharing the parent's state puts the child's waits where RunTasks looks; returning its handle
    // starts it at once.
    child.continuation = parent;
    child.state = parent.promise().state;
    if (child.state) child.state->leaf = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    TaskState* s = h.promise().state;
    if (!s) return;
    const TimeState& t = Time::State();
    s->leaf = h;
    s->kind = kind;
    s->waitFrame = t.frameCount;
    s->predicate = std::move(predicate);
    // The deadline is fixed here: a wait of 1.5 seconds begun at time 2.0 is due at 3.5.
    if (kind == WaitKind::GameSeconds) s->until = t.time + seconds;
    if (kind == WaitKind::RealSeconds) s->until = t.unscaledTime + seconds;
}

namespace {
void Resume(TaskState& s) {
    s.running = true;
    s.leaf.resume();
    s.running = false;
}

bool Ready(const TaskState& s, const TimeState& t) {
    // A wait begun in frame 10 is ready in frame 11 at the earliest, so even a wait of 0 seconds
    // costs a frame.
    if (t.frameCount <= s.waitFrame) return false;
    switch (s.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return t.time >= s.until;
        case WaitKind::RealSeconds: return t.unscaledTime >= s.until;
        case WaitKind::Until: return !s.predicate || s.predicate();
    }
    return true;
}

// An inactive host ends its tasks instead of pausing them: RunTasks kills on false.
bool HostAlive(const TaskState& s) {
    Behaviour* h = s.host.get();
    return h && !h->gameObject().destroyQueued() && h->gameObject().activeInHierarchy();
}
}  // namespace

TaskId Behaviour::StartCoroutine(Task task) {
    if (!task.valid()) return 0;
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("frame task not started: \"" + gameObject().Path() + "\" is inactive");
        return 0;
    }
    WorldState& ws = WI::S();
    auto state = std::make_unique<TaskState>();
    TaskState& s = *state;
    s.id = ws.nextTaskId++;
    s.host = this;
    s.root = task.release();
    s.root.promise().state = &s;
    s.leaf = s.root;
    ws.tasks.push_back(std::move(state));
    // The first step runs at once.
    Resume(s);
    // Taken before the sweep, which may free s.
    const TaskId id = s.id;
    if (s.done || s.killed) WI::SweepTasks();
    return id;
}

void Behaviour::StopCoroutine(TaskId id) {
    for (auto& s : WI::S().tasks)
        if (s->id == id) s->killed = true;
    WI::SweepTasks();
}

void Behaviour::StopAllCoroutines() { WI::KillTasksOf(this); }

void WI::KillTasksOf(Behaviour* b) {
    for (auto& s : S().tasks)
        if (s->host.get() == b) s->killed = true;
    SweepTasks();
}

void WI::KillTasksOf(const std::vector<Object*>& objects) {
    WorldState& ws = S();
    if (ws.tasks.empty()) return;
    bool any = false;
    for (auto& s : ws.tasks) {
        Behaviour* h = s->host.get();
        if (!h) {
            s->killed = true;
            any = true;
            continue;
        }
        if (std::find(objects.begin(), objects.end(), &h->gameObject()) != objects.end()) {
            s->killed = true;
            any = true;
        }
    }
    if (any) SweepTasks();
}

void WI::SweepTasks() {
    auto& list = S().tasks;
    // A running task cannot be destroyed under its own feet; it goes when it suspends.
    for (auto& s : list) {
        if ((s->killed || s->done) && !s->running && s->root) {
            s->root.destroy();
            s->root = {};
        }
    }
    // RunTasks walks the list by index, so emptied entries stay during its pass and its final
    // sweep erases them.
    if (!S().iteratingTasks) std::erase_if(list, [](auto& s) { return !s->root; });
}

void WI::RunTasks() {
    WorldState& ws = S();
    const TimeState& t = W().time();
    // Tasks started during this pass wait for the next frame.
    const size_t count = ws.tasks.size();
    ws.iteratingTasks = true;
    for (size_t i = 0; i < count && i < ws.tasks.size(); ++i) {
        // A resumed task may start others and reallocate the vector; the state is a separate heap
        // object, so s stays valid.
        TaskState& s = *ws.tasks[i];
        if (s.killed || s.done) continue;
        if (!HostAlive(s)) {
            s.killed = true;
            continue;
        }
        if (!Ready(s, t)) continue;
        Resume(s);
    }
    ws.iteratingTasks = false;
    SweepTasks();
}

}  // namespace engine
