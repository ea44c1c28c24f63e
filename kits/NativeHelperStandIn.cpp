/*
 * Turns a table of method names and answers into a registered Java class. The three factories
 * supply the tables, and Install makes one static method per entry. A call records its name and
 * arguments in the shared state, then returns the answer stored there. Copies of a helper share
 * that state, so they see the same calls and answers.
 */
#include "kits/NativeHelperStandIn.h"

#include "engine/platform/JavaBridge.h"

#include <utility>

using Engine::JavaValue;

NativeHelperStandIn::NativeHelperStandIn(std::string_view className,
                                         std::map<std::string, JavaValue, std::less<>> answers)
    : className(className), state(std::make_shared<State>()) {
    state->answers = std::move(answers);
}

NativeHelperStandIn NativeHelperStandIn::PermissionManager() {
    // An empty pair of braces is a default JavaValue, used for methods that have no result to
    // give.
    return {PermissionManagerClass,
            {{"setRationale", {}},
             {"setNotificationRationale", {}},
             {"getPermissionSate", false},
             {"requestPermission", {}},
             {"requestPermissions", {}},
             {"checkNotificationEnabled", {}}}};
}

NativeHelperStandIn NativeHelperStandIn::DeviceState() {
    return {DeviceStateClass,
            {{"getBatteryState", std::int32_t{1}},
             {"getBatteryLevel", std::int32_t{55}},
             {"getWIFISignalStrength", std::int32_t{2}}}};
}

NativeHelperStandIn NativeHelperStandIn::SystemUtil() {
    return {SystemUtilClass,
            {{"showExitConfirm", {}},
             {"restartApp", {}},
             {"getScreenBrightness", 0.75f},
             {"setScreenBrightness", {}},
             {"rateApp", {}},
             {"refreshFile", {}}}};
}

void NativeHelperStandIn::Install() {
    Engine::JavaClassDefinition definition;
    // Only names in the table at this point become methods. A name added by SetAnswer afterwards
    // needs another Install.
    for (const auto& [name, answer] : state->answers) {
        definition.staticMethods.emplace(
            name,
            [weak = std::weak_ptr<State>(state), name = name](std::span<const JavaValue> args) -> JavaValue {
                // Throws once the last helper sharing the state is gone.
                const auto shared = weak.lock();
                if (!shared)
                    throw Engine::JavaException("helper is gone");
                shared->calls.push_back({name, {args.begin(), args.end()}});
                // Read at call time, so SetAnswer also affects a class already registered.
                return shared->answers.at(name);
            });
    }
    Engine::JavaBridge::RegisterClass(className, std::move(definition));
}

// A method called twice is listed twice.
std::vector<std::string> NativeHelperStandIn::Methods() const {
    std::vector<std::string> out;
    for (const Call& call : state->calls)
        out.push_back(call.method);
    return out;
}
