/*
 * Defines the stopwatch and the static store that holds one per key. Enum keys become decimal
 * strings and so share the store with text keys.
 */
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quern {

// Named stopwatches for development builds; their readings are not reported.
class Profiler {
public:
    // Sums the intervals between Restart and Stop: runs of 2 ms and 3 ms without a Reset between
    // them give 5 ms.
    class Stopwatch {
    public:
        // Called while running, this discards the interval in progress.
        void Restart() {
            running = true;
            start = std::chrono::steady_clock::now();
        }
        void Stop() {
            // A second Stop adds nothing.
            if (running) {
                elapsed += std::chrono::steady_clock::now() - start;
                running = false;
            }
        }
        void Reset() {
            elapsed = {};
            running = false;
        }
        bool IsRunning() const { return running; }
        // Leaves out a run still in progress.
        std::chrono::nanoseconds Elapsed() const { return elapsed; }

    private:
        std::chrono::steady_clock::time_point start;
        std::chrono::nanoseconds elapsed{};
        bool running = false;
    };

    static inline bool bEnable = false;

    static bool CanWatch();
    static void BeginWatch(std::string_view key);
    template <class E>
    requires std::is_enum_v<E>
    static void BeginWatch(E key) { BeginWatch(EnumName(key)); }
    static void EndWatch(std::string_view key, std::string_view name = {});
    template <class E>
    requires std::is_enum_v<E>
    static void EndWatch(E key) { EndWatch(EnumName(key)); }
    static void BeginSample(std::string_view) {}
    static void EndSample() {}

    static const Stopwatch* Find(std::string_view key);
    static void ResetForTests();

private:
    // Uses the number, not the enumerator's name: value 3 becomes "3", so equal values of
    // different enums share a watch.
    template <class E> static std::string EnumName(E key) {
        return std::to_string(static_cast<long long>(key));
    }

    // Both made on first use.
    static inline std::unique_ptr<std::map<std::string, Stopwatch, std::less<>>> m_WachterDictionary;
    // Keyed by the address of the stopwatch in the other map, which stays fixed while that map
    // lives.
    static inline std::unique_ptr<std::map<const Stopwatch*, long long>> m_WachterMems;
};

} // namespace Quern
