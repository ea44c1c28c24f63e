/*
 * Sleeps until a frame is due, then hands out the same fixed step.
 */
#include "apps/saltmarch/PacedStepClock.h"

#include <thread>

namespace Saltmarch {

double PacedStepClock::NextFrameDelta() {
    const auto now = std::chrono::steady_clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
    } else {
        due = now; // behind: no burst of frames afterwards
    }
    // Counted from the planned time, not from waking, so sleep overruns do not add up.
    due +=
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(step));
    return fixed.NextFrameDelta();
}

} // namespace Saltmarch
