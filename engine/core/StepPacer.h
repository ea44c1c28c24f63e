#pragma once

#include "engine/core/PendingWork.h"

#include <cstdint>

namespace Engine {

// Holds a fixed step back until the work handed to other threads allows it: local work has been handed
// back, and while network work is in flight, the wall clock has caught up with the game time of the step
// (counted from when that network work began). With neither, a step starts at once.
class StepPacer {
public:
    // Called before the step that takes game time from `now` to `now + step` seconds.
    void BeforeStep(double now, double step);

private:
    void WaitForLocal();

    std::uint64_t epoch = 0;
    PendingWork::TimePoint wallStart{};
    double gameStart = 0;
};

} // namespace Engine
