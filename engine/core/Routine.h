#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Behaviour;
struct RoutineState;

// A frame-stepped routine: a C++20 coroutine started on a host behaviour.
//   Routine Fade(Image& img) { while (...) { step(); co_await NextFrame{}; } }
// Awaitable: NextFrame, EndOfFrame, WaitForFixedUpdate, WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
// a RoutineHandle (waits for that routine to end) and a Routine (started on the same host, then waited for).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to its runner.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}

    // True when the routine has ended, was stopped, or never started.
    bool IsDone() const;
    explicit operator bool() const { return !state.expired(); }
    bool operator==(const RoutineHandle& o) const {
        return !state.owner_before(o.state) && !o.state.owner_before(state);
    }
    const std::weak_ptr<RoutineState>& State() const { return state; }

    bool await_ready() const { return IsDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    std::weak_ptr<RoutineState> state;
};

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct EndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes right after the next physics step of the frame loop.
struct WaitForFixedUpdate {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Scaled game time; paused while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Checked now, then once per frame until true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Starts a nested routine on the caller's host and waits for it.
struct NestedRoutine {
    Routine routine;
    bool await_ready() const { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const {}
};
inline NestedRoutine operator co_await(Routine&& nested) {
    return NestedRoutine{std::move(nested)};
}

} // namespace Engine
