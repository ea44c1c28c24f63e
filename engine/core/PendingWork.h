#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace Engine {

// Work the main thread has handed to another thread, counted until it is handed back. A fixed-step clock
// waits for local work before each step and, while network work is in flight, keeps game time from running
// ahead of the wall clock, so a fixed-step run sees every hand-back on the frame a real-time run would.
class PendingWork {
public:
    // Local: computation that ends on its own (script binding, decoding, file checks). Network: waits on a
    // peer (a web transfer, an address lookup, a ping).
    enum class Kind { Local, Network };
    using TimePoint = std::chrono::steady_clock::time_point;

    // One piece of work, counted from its construction until End or destruction. End may be called from
    // any thread, more than once.
    class Token {
    public:
        Token() = default;
        explicit Token(Kind kind);
        Token(Token&& other) noexcept : held(other.held.exchange(kNone)) {}
        Token& operator=(Token&& other) noexcept;
        ~Token() { End(); }
        void End();

    private:
        static constexpr int kNone = -1;
        std::atomic<int> held{kNone};
    };

    // Network work since it last went from none to some: `epoch` counts those starts, `since` is the
    // latest.
    struct NetworkSpan {
        std::uint64_t epoch;
        TimePoint since;
    };

    static int Count(Kind kind);
    // The current span while network work is in flight.
    static std::optional<NetworkSpan> Network();
    // Blocks until no local work is left or `until` has passed; true when none is left.
    static bool WaitForLocal(TimePoint until);
    // Blocks until no network work is in flight or `until` has passed; true when none is.
    static bool WaitForNetwork(TimePoint until);
};

} // namespace Engine
