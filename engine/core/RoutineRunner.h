#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Behaviour;

enum class RoutineWait { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Condition, Routine, FixedUpdate };

struct RoutineState {
    Routine::Handle handle;
    Ref<Behaviour> host;
    RoutineWait wait = RoutineWait::None;
    int resumeFrame = 0;
    double until = 0;
    std::function<bool()> condition;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;
    bool finished = false;
};

// Steps every running routine; the player loop drives it.
class RoutineRunner {
public:
    static RoutineHandle Start(Behaviour& host, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(const Behaviour& host);

    // Resumes the routines whose frame, time or condition wait is over.
    static void StepFrame();
    // Resumes the routines waiting for the end of the current frame.
    static void StepEndOfFrame();
    // Resumes the routines waiting for the physics step; the player loop calls it after that step.
    static void StepFixedUpdate();
    // Whether this frame's physics step has run.
    static bool FixedStepDone();
    static size_t Count();
    static void Clear();

    static RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
    static std::weak_ptr<RoutineState> WeakOf(RoutineState& state);
    static bool InEndOfFrame() { return inEndOfFrame; }

private:
    static void Resume(const std::shared_ptr<RoutineState>& state);
    static void Finish(const std::shared_ptr<RoutineState>& state, bool completed);
    static bool Due(const RoutineState& s);

    static inline std::vector<std::shared_ptr<RoutineState>> routines;
    static inline bool inEndOfFrame = false;
    static inline int fixedStepFrame = -1;
};

} // namespace Engine
