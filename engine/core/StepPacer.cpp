#include "engine/core/StepPacer.h"

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Local work that takes longer than this is taken to be stuck (waiting for the main thread, say): the step
// goes on rather than hang the run.
constexpr std::chrono::seconds kLocalLimit{60};

} // namespace

void StepPacer::WaitForLocal() {
    if (!PendingWork::WaitForLocal(std::chrono::steady_clock::now() + kLocalLimit)) {
        Log::Warning("a fixed step went on after waiting 60 s for work on other threads");
    }
}

void StepPacer::BeforeStep(double now, double step) {
    for (;;) {
        WaitForLocal();
        const auto span = PendingWork::Network();
        if (!span) {
            return;
        }
        if (span->epoch != epoch) {
            // Game time and wall time run together from the frame in which the network work began.
            epoch = span->epoch;
            wallStart = span->since;
            gameStart = now;
        }
        const auto due = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(now + step - gameStart));
        if (!PendingWork::WaitForNetwork(due)) {
            return;
        }
        // The network work ended early; what it handed back may have begun local work.
    }
}

} // namespace Engine
