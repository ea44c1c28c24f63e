#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/core/StepPacer.h"

#include <chrono>
#include <functional>

namespace Engine {

// Source of frame steps for the player loop.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame began.
    virtual double NextFrameDelta() = 0;
    // Seconds since the clock was made.
    virtual double Realtime() const = 0;
};

// Every frame lasts exactly `step` seconds; real time advances with the frames. For tests and replays. A
// step waits for the work handed to other threads (see StepPacer), so a run gives the same frames under any
// load.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 30.0) : step(step) {}
    double NextFrameDelta() override {
        pacer.BeforeStep(now, step);
        now += step;
        return step;
    }
    double Realtime() const override { return now; }

private:
    double step;
    double now = 0;
    StepPacer pacer;
};

// The machine's monotonic clock; frames shorter than `minFrameSeconds` are padded by sleeping.
class WallClock final : public Clock {
public:
    explicit WallClock(double minFrameSeconds = 0)
        : minFrame(minFrameSeconds), start(std::chrono::steady_clock::now()), last(start) {}
    double NextFrameDelta() override;
    double Realtime() const override;

private:
    double minFrame;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last;
};

// Local date and time of day, replaceable for tests.
class SystemClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now() { return source ? source() : std::chrono::system_clock::now(); }
    static void SetSource(std::function<TimePoint()> fn) { source = std::move(fn); }

private:
    static inline std::function<TimePoint()> source;
};

inline const bool systemClockResetRegistered =
    ResetRegistry::Add("Engine::SystemClock", [] { SystemClock::SetSource({}); });

} // namespace Engine
