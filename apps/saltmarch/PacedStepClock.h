#pragma once

#include "engine/core/Clock.h"

#include <chrono>

namespace Saltmarch {

// Fixed steps, as FixedStepClock gives them, each begun no earlier than the wall clock reaches it: a
// window shows the game at its own pace while the frames stay those of a headless run, so that a record
// of the input replays to the same frames. A machine too slow for the step plays slower instead of
// rushing frames to catch up.
class PacedStepClock final : public Engine::Clock {
public:
    explicit PacedStepClock(double step = 1.0 / 30.0) : fixed(step), step(step) {}
    double NextFrameDelta() override;
    double Realtime() const override { return fixed.Realtime(); }

private:
    Engine::FixedStepClock fixed;
    double step;
    std::chrono::steady_clock::time_point due = std::chrono::steady_clock::now();
};

} // namespace Saltmarch
