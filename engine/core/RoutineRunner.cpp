/*
 * Owns the started routines and resumes them until they end, are stopped or lose their host. Start
 * runs a routine to its first suspension; later the three step functions pick those whose wait is
 * over, and Resume runs one step. Finish frees the coroutine and, after a normal end, resumes the
 * routines waiting for it. Finished entries stay in the list until a step function sweeps them
 * out.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {
// Waits take float seconds; a microsecond absorbs their rounding.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

std::weak_ptr<RoutineState> RoutineRunner::WeakOf(RoutineState& state) {
    for (auto& r : routines) {
        if (r.get() == &state) {
            return r;
        }
    }
    return {};
}

RoutineHandle RoutineRunner::Start(Behaviour& host, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    if (!state->handle) {
        return {};
    }
    // The awaiters reach the state through the promise, and WeakOf searches `routines`, so both
    // must be set up before the first Resume.
    state->handle.promise().state = state.get();
    state->host = Ref<Behaviour>(&host);
    routines.push_back(state);
    RoutineHandle handle(state);
    Resume(state);
    return handle;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    if (auto state = handle.State().lock()) {
        Finish(state, false);
    }
}

void RoutineRunner::StopAll(const Behaviour& host) {
    // Collected first, because destroying a coroutine runs the destructors of its locals, which
    // may change the list.
    std::vector<std::shared_ptr<RoutineState>> hits;
    for (auto& r : routines) {
        // Compares through Weak rather than Get, so a host already marked destroyed still matches.
        if (!r->finished && r->host.Weak().lock().get() == &host) {
            hits.push_back(r);
        }
    }
    for (auto& r : hits) {
        Finish(r, false);
    }
}

bool RoutineRunner::Due(const RoutineState& s) {
    if (s.finished || s.running || Time::FrameCount() < s.resumeFrame) {
        return false;
    }
    switch (s.wait) {
    case RoutineWait::NextFrame:
        return true;
    case RoutineWait::ScaledTime:
        // For a 0.1f wait begun at time 0, `until` is about 0.1000000015; a clock at 0.1 would
        // miss it without the epsilon and wait one more frame.
        return Time::TimeExact() + kTimeEpsilon >= s.until;
    case RoutineWait::RealTime:
        return Time::RealtimeExact() + kTimeEpsilon >= s.until;
    case RoutineWait::Condition:
        return s.condition && s.condition();
    // End-of-frame, fixed-update and routine waits are resumed elsewhere, by their own step
    // functions or by Finish.
    default:
        return false;
    }
}

void RoutineRunner::StepFrame() {
    // A resumed routine may start others and grow `routines`, so the loop walks a copy, which also
    // keeps the states alive. A routine started meanwhile has already run its first step.
    auto snapshot = routines;
    for (auto& s : snapshot) {
        if (Due(*s)) {
            Resume(s);
        }
    }
    std::erase_if(routines, [](const auto& r) { return r->finished; });
}

void RoutineRunner::StepEndOfFrame() {
    inEndOfFrame = true;
    auto snapshot = routines;
    for (auto& s : snapshot) {
        if (!s->finished && !s->running && s->wait == RoutineWait::EndOfFrame &&
            Time::FrameCount() >= s->resumeFrame) {
            Resume(s);
        }
    }
    inEndOfFrame = false;
    std::erase_if(routines, [](const auto& r) { return r->finished; });
}

void RoutineRunner::StepFixedUpdate() {
    // Set before resuming, so that a routine that waits for the fixed step again is put off to the
    // next frame.
    fixedStepFrame = Time::FrameCount();
    auto snapshot = routines;
    for (auto& s : snapshot) {
        if (!s->finished && !s->running && s->wait == RoutineWait::FixedUpdate &&
            Time::FrameCount() >= s->resumeFrame) {
            Resume(s);
        }
    }
    std::erase_if(routines, [](const auto& r) { return r->finished; });
}

bool RoutineRunner::FixedStepDone() {
    return fixedStepFrame == Time::FrameCount();
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
    // The host's memory stays valid while its routine runs, even if the step destroys it.
    std::shared_ptr<Behaviour> host = state->host.Weak().lock();
    if (!host || host->WasDestroyed()) {
        Finish(state, false);
        return;
    }
    // Cleared before the resume because the next awaiter writes these fields during it.
    state->wait = RoutineWait::None;
    state->condition = nullptr;
    state->running = true;
    state->handle.resume();
    state->running = false;
    // Tested before `finished`: a routine that stops itself and then runs to its end without
    // suspending still counts as completed.
    if (state->handle.done()) {
        Finish(state, true);
    } else if (state->finished) {
        Finish(state, false);
    }
}

void RoutineRunner::Finish(const std::shared_ptr<RoutineState>& state, bool completed) {
    if (state->running) {
        // Stopped from inside its own step: ends at its next suspension.
        state->finished = true;
        return;
    }
    if (state->handle) {
        // The coroutine suspends at its end instead of freeing itself, so its frame has to be
        // destroyed here.
        state->handle.destroy();
        state->handle = {};
    }
    state->finished = true;
    // Only a routine that ran to its end resumes its waiters; a stopped one leaves them waiting, as a
    // stopped routine never ends.
    auto waiters = std::move(state->waiters);
    state->waiters.clear();
    if (!completed) {
        return;
    }
    for (auto& w : waiters) {
        // A waiter that has since been freed or stopped is passed over.
        if (auto parent = w.lock(); parent && !parent->finished && parent->wait == RoutineWait::Routine) {
            Resume(parent);
        }
    }
}

size_t RoutineRunner::Count() {
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& r) { return !r->finished; }));
}

void RoutineRunner::Clear() {
    fixedStepFrame = -1;
    auto all = std::move(routines);
    routines.clear();
    for (auto& r : all) {
        r->waiters.clear();
        // A coroutine cannot be destroyed while it is executing. If Clear is called from inside a
        // routine, Resume destroys that one when it suspends or ends.
        if (r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
        r->finished = true;
    }
}

} // namespace Engine
