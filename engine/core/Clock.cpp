/*
 * Measures frames on the steady clock, sleeping through what remains of the minimum length.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace Engine {

double WallClock::NextFrameDelta() {
    auto due = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(minFrame));
    if (std::chrono::steady_clock::now() < due) {
        std::this_thread::sleep_until(due);
    }
    // Read again after the sleep so the delta includes it: 5 ms of work with minFrame 0.02 yields
    // at least about 0.02.
    auto now = std::chrono::steady_clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    return delta;
}

double WallClock::Realtime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace Engine
