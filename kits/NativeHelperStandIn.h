#pragma once

#include "engine/platform/JavaValue.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One of the maker's Java helper classes (permission manager, device state, system utilities) behind the
// Java bridge: every static method records its call and answers as programmed.
class NativeHelperStandIn {
public:
    struct Call {
        std::string method;
        std::vector<Engine::JavaValue> args;
    };

    static constexpr std::string_view PermissionManagerClass =
        "com.plumv.plugin.nativeutils.PermissionManager";
    static constexpr std::string_view DeviceStateClass = "com.plumv.plugin.nativeutils.DeviceState";
    static constexpr std::string_view SystemUtilClass = "com.plumv.plugin.nativeutils.SystemUtil";

    // The helpers with their methods and default answers.
    static NativeHelperStandIn PermissionManager();
    static NativeHelperStandIn DeviceState();
    static NativeHelperStandIn SystemUtil();

    // Registers the class; the platform must be Android.
    void Install();

    void SetAnswer(const std::string& method, Engine::JavaValue answer) {
        state->answers[method] = std::move(answer);
    }
    const std::vector<Call>& Calls() const { return state->calls; }
    // Method names in call order.
    std::vector<std::string> Methods() const;

private:
    struct State {
        std::map<std::string, Engine::JavaValue, std::less<>> answers;
        std::vector<Call> calls;
    };

    NativeHelperStandIn(std::string_view className,
                        std::map<std::string, Engine::JavaValue, std::less<>> answers);

    std::string className;
    std::shared_ptr<State> state;
};
