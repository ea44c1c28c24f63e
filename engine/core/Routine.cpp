/*
 * Implements what happens when a routine suspends: each awaiter finds the routine's state through
 * its coroutine handle and records the kind of wait and, where needed, the earliest frame, time or
 * condition. Nothing is resumed here; RoutineRunner reads those fields in its steps. Waiting for
 * another routine instead adds the waiter to that routine's list.
 */
#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"

#include <exception>

namespace Engine {

// After logging, the coroutine goes on to its final suspension, so a routine that threw counts as
// completed and its waiters resume.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception in a routine");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

bool RoutineHandle::IsDone() const {
    auto s = state.lock();
    // A state that has been freed counts as done, and so does an empty handle.
    return !s || s->finished;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    RoutineState& self = RoutineRunner::StateOf(h);
    self.wait = RoutineWait::Routine;
    if (auto child = state.lock()) {
        child->waiters.push_back(RoutineRunner::WeakOf(self));
    }
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = RoutineRunner::StateOf(h);
    s.wait = RoutineWait::NextFrame;
    // Without the +1, a routine started during Update would resume in the same frame, because
    // StepFrame runs after the Updates.
    s.resumeFrame = Time::FrameCount() + 1;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = RoutineRunner::StateOf(h);
    s.wait = RoutineWait::EndOfFrame;
    // Awaited in frame 10 before the end-of-frame step, it resumes in frame 10; awaited within
    // that step, in frame 11.
    s.resumeFrame = Time::FrameCount() + (RoutineRunner::InEndOfFrame() ? 1 : 0);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    RoutineState& s = RoutineRunner::StateOf(h);
    s.wait = RoutineWait::FixedUpdate;
    s.resumeFrame = Time::FrameCount() + (RoutineRunner::FixedStepDone() ? 1 : 0);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = RoutineRunner::StateOf(h);
    s.wait = RoutineWait::ScaledTime;
    // Even a wait of 0 seconds lasts until the next frame.
    s.resumeFrame = Time::FrameCount() + 1;
    s.until = Time::TimeExact() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState& s = RoutineRunner::StateOf(h);
    s.wait = RoutineWait::RealTime;
    s.resumeFrame = Time::FrameCount() + 1;
    s.until = Time::RealtimeExact() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState& s = RoutineRunner::StateOf(h);
    s.wait = RoutineWait::Condition;
    s.resumeFrame = Time::FrameCount() + 1;
    s.condition = condition;
}

bool NestedRoutine::await_suspend(Routine::Handle h) {
    RoutineState& self = RoutineRunner::StateOf(h);
    Behaviour* host = self.host.Get();
    if (host == nullptr) {
        // Returning false continues the caller at once, here without having started the nested
        // routine.
        return false;
    }
    RoutineHandle child = RoutineRunner::Start(*host, std::move(routine));
    // Start already ran the child's first step; if the child ended there, nobody would wake the
    // caller later.
    if (child.IsDone()) {
        return false;
    }
    child.await_suspend(h);
    return true;
}

} // namespace Engine
