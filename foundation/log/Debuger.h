#pragma once

#include "engine/core/FormatArg.h"
#include "foundation/log/Log.h"

#include <functional>
#include <initializer_list>
#include <string_view>

namespace Quern {

// Assertions with formatted messages, and a stopwatch wrapper that reports nothing.
class Debuger {
public:
    // Raises "Assert Failed! " followed by the filled message when `result` is false.
    static void Assert(bool result, std::string_view msg, std::initializer_list<Engine::FormatArg> args = {});
    static void Assert(bool result) { Assert(result, {}); }
    static void Assert(int result) { Assert(result != 0, {}); }
    static void Assert(long long result) { Assert(result != 0, {}); }
    static void Assert(const void* obj) { Assert(obj != nullptr, {}); }
    static bool Check(const void* obj, std::string_view = {}, std::initializer_list<Engine::FormatArg> = {}) {
        return obj != nullptr;
    }
    static void WatchPerformance(const std::function<void()>& del) {
        if (del) {
            del();
        }
    }
    static void WatchPerformance(std::string_view /*outputStr*/, const std::function<void()>& del) {
        WatchPerformance(del);
    }
};

} // namespace Quern
