#pragma once

#include "kits/JavaCallLog.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Kits {

// The maker's Java push helper: registers the device with the push service and keeps the account and
// tags the game's servers address pushes to. Every method takes the current activity first.
class PushHelperShell {
public:
    static constexpr std::string_view ClassName = "com.tessmarl.plugin.helper.PushSdkHelper";

    struct Registration {
        bool registered = false;
        std::int64_t appId = 0;
        std::string appKey;
        std::string account;
        std::set<std::string> tags;
    };

    PushHelperShell();
    // Registers the Java class; the platform must be Android.
    void Install();
    // Makes every method throw a Java exception with `message` (empty: succeed again).
    void SetFailure(std::string message) { state->failure = std::move(message); }

    const Registration& Device() const { return state->device; }
    const JavaCallLog& Log() const { return state->log; }

private:
    struct State {
        Registration device;
        std::string failure;
        JavaCallLog log;
    };
    std::shared_ptr<State> state;
};

} // namespace Kits
