/*
 * Creates strategy objects from full class names by looking the name up in a fixed table of maker
 * functions. Each entry ties a name to a lambda that builds one concrete class, so a new strategy
 * class needs an entry here before a factory can produce it. The names have to equal the strings
 * in the factories' lists exactly.
 */
#include "sdk/agents/PluginClassRegistry.h"

#include "sdk/agents/BugReportStratCrashSdk.h"
#include "sdk/agents/BugReportStratDummy.h"
#include "sdk/agents/CustomerServiceStratDummy.h"
#include "sdk/agents/DataAnalysisStratDummy.h"
#include "sdk/agents/GameVoiceStratDummy.h"
#include "sdk/agents/GameVoiceStratVoiceSdk.h"
#include "sdk/agents/LocalNotificationStratDummy.h"
#include "sdk/agents/LocalNotificationStratNative.h"
#include "sdk/agents/PushNotificationStratDummy.h"
#include "sdk/agents/PushNotificationStratPushSdk.h"
#include "sdk/agents/SocialShareStratDummy.h"
#include "sdk/agents/SocialShareStratSocialSdk.h"
#include "sdk/agents/WebViewStratDummy.h"
#include "sdk/agents/WebViewStratPlugin.h"

#include <functional>
#include <map>

namespace RillSDK {

namespace {

using Maker = std::function<std::shared_ptr<PluginStrategy>(std::int32_t)>;

// The class is fixed at compile time by T, so the lambda captures nothing and takes just the
// strategy number. The key is a view, not a copy, so the name must outlive the table; the string
// literals passed below do.
template <class T> std::pair<const std::string_view, Maker> Entry(std::string_view name) {
    return {name, [](std::int32_t no) { return std::make_shared<T>(no); }};
}

// Built on the first call and kept from then on, so it does not depend on the initialization order
// of globals in other files.
const std::map<std::string_view, Maker>& Classes() {
    static const std::map<std::string_view, Maker> classes{
        Entry<BugReportStratDummy>("RillSDK.BugReportStratDummy"),
        Entry<BugReportStratCrashSdk>("RillSDK.BugReportStratCrashSdk"),
        Entry<CustomerServiceStratDummy>("RillSDK.CustomerServiceStratDummy"),
        Entry<DataAnalysisStratDummy>("RillSDK.DataAnalysisStratDummy"),
        Entry<GameVoiceStratDummy>("RillSDK.GameVoiceStratDummy"),
        Entry<GameVoiceStratVoiceSdk>("RillSDK.GameVoiceStratVoiceSdk"),
        Entry<LocalNotificationStratDummy>("RillSDK.LocalNotificationStratDummy"),
        Entry<LocalNotificationStratNative>("RillSDK.LocalNotificationStratNative"),
        Entry<PushNotificationStratDummy>("RillSDK.PushNotificationStratDummy"),
        Entry<PushNotificationStratPushSdk>("RillSDK.PushNotificationStratPushSdk"),
        Entry<SocialShareStratDummy>("RillSDK.SocialShareStratDummy"),
        Entry<SocialShareStratSocialSdk>("RillSDK.SocialShareStratSocialSdk"),
        Entry<WebViewStratDummy>("RillSDK.WebViewStratDummy"),
        Entry<WebViewStratPlugin>("RillSDK.WebViewStratPlugin"),
    };
    return classes;
}

} // namespace

std::shared_ptr<PluginStrategy> PluginClassRegistry::Create(std::string_view fullName,
                                                            std::int32_t strategyNo) {
    const auto found = Classes().find(fullName);
    // The match is exact: "RillSDK.WebViewStratPlugin" gives an object, "WebViewStratPlugin"
    // without the prefix gives null.
    return found != Classes().end() ? found->second(strategyNo) : nullptr;
}

} // namespace RillSDK
