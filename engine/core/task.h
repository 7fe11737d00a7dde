#pragma once
// Frame tasks: C++20 coroutines started on a host behaviour. The first step runs at once;
// `co_await NextFrame()`, `co_await WaitSeconds(s)` (game time), `co_await WaitRealtime(s)`
// suspend; `co_await OtherTask()` runs a nested task to its end.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// Identifies a started task; 0 is no task.
using TaskId = uint64_t;

struct TaskState;

/// The return type of every frame-task coroutine. Owns its coroutine frame.
class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskState* state = nullptr;  // shared by a task and the tasks it awaits
        std::coroutine_handle<> continuation;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it as a nested step of the awaiting task.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// What a suspended task waits for.
enum class WaitKind : uint8_t { NextFrame, GameSeconds, RealSeconds, Until };

/// Shared by all wait awaitables: records the wait in the task's state.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

/// Suspends until the next frame's task step.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
/// Suspends for `seconds` of game time (scaled; never ends while the time scale is 0).
inline WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
/// Suspends for `seconds` of real time (unaffected by the time scale).
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
/// Suspends until `predicate` holds, checked once a frame.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
