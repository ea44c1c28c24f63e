/*
 * Adds up frames and unscaled time until an interval is full, then publishes its rate and adds
 * both sums to the running average.
 */
#include "kits/FrameRateCounter.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sys/resource.h>

namespace Kits {

void FrameRateCounter::Update() {
    ++frames;
    elapsed += Engine::Time::UnscaledDeltaTime();
    // The second test prevents a division by zero when the interval is set to 0. For example, 30
    // frames in 0.5 s give 60.
    if (elapsed >= fpsUpdateInterval && elapsed > 0) {
        lastFps = static_cast<float>(frames) / elapsed;
        averagedFrames += frames;
        averagedTime += elapsed;
        frames = 0;
        elapsed = 0;
    }
}

int FrameRateCounter::LastValue() const {
    return static_cast<int>(std::lround(lastFps));
}

int FrameRateCounter::LastAverage() const {
    return averagedTime > 0 ? static_cast<int>(std::lround(averagedFrames / averagedTime)) : 0;
}

// The interval in progress is kept and counts towards the new average.
void FrameRateCounter::ResetAverage() {
    averagedFrames = 0;
    averagedTime = 0;
}

std::uint32_t FrameRateCounter::LastTotalMemory() const {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    // Linux reports ru_maxrss in kilobytes; widening first keeps the product from overflowing.
    const long long bytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    return static_cast<std::uint32_t>(std::clamp<long long>(bytes, 0, UINT32_MAX));
}

} // namespace Kits
