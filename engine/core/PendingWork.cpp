/*
 * Counts running work of each kind and lets callers wait, up to a deadline, for a kind to reach
 * zero. A Token adds one when built and gives it back through End. One mutex guards the counts and
 * the network span.
 */
#include "engine/core/PendingWork.h"

#include <condition_variable>
#include <mutex>

namespace Engine {

namespace {

// Built before main, so it outlives the workers' own statics, whose transfers may end work at exit.
struct Counts {
    std::mutex mutex;
    std::condition_variable changed;
    int count[2] = {0, 0};
    PendingWork::NetworkSpan span{0, {}};
} counts;

void Add(int kind, int delta) {
    {
        std::lock_guard lock(counts.mutex);
        int& n = counts.count[kind];
        // A new span starts only when the count leaves zero: a transfer begun while another runs
        // shares its epoch and start time.
        if (kind == static_cast<int>(PendingWork::Kind::Network) && n == 0 && delta > 0) {
            counts.span = {counts.span.epoch + 1, std::chrono::steady_clock::now()};
        }
        n += delta;
    }
    counts.changed.notify_all();
}

bool WaitForNone(PendingWork::Kind kind, PendingWork::TimePoint until) {
    std::unique_lock lock(counts.mutex);
    // Returns false if work of this kind is still running at the deadline.
    return counts.changed.wait_until(lock, until,
                                     [kind] { return counts.count[static_cast<int>(kind)] == 0; });
}

} // namespace

PendingWork::Token::Token(Kind kind) : held(static_cast<int>(kind)) {
    Add(static_cast<int>(kind), 1);
}

PendingWork::Token& PendingWork::Token::operator=(Token&& other) noexcept {
    // Emptying the source first makes self-assignment harmless: End then finds nothing to release,
    // and the kind is put back.
    const int taken = other.held.exchange(kNone);
    End();
    held = taken;
    return *this;
}

void PendingWork::Token::End() {
    // The exchange lets one caller see the kind, so repeated End calls subtract once.
    if (const int kind = held.exchange(kNone); kind != kNone) {
        Add(kind, -1);
    }
}

int PendingWork::Count(Kind kind) {
    std::lock_guard lock(counts.mutex);
    return counts.count[static_cast<int>(kind)];
}

std::optional<PendingWork::NetworkSpan> PendingWork::Network() {
    std::lock_guard lock(counts.mutex);
    if (counts.count[static_cast<int>(Kind::Network)] == 0) {
        return std::nullopt;
    }
    return counts.span;
}

bool PendingWork::WaitForLocal(TimePoint until) {
    return WaitForNone(Kind::Local, until);
}

bool PendingWork::WaitForNetwork(TimePoint until) {
    return WaitForNone(Kind::Network, until);
}

} // namespace Engine
