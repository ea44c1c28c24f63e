/*
 * Translates each bridge call into a static call on the crash-report SDK's Java class. All of them
 * go through CallSdk, which takes the Java method name as text, so a misspelt name is not caught
 * when compiling. Several Java names differ from the C++ ones, such as postException for
 * ReportException.
 */
#include "sdk/agents/CrashReportBridge.h"

#include "engine/platform/AndroidJavaClass.h"
#include "kits/CrashReportShell.h"

namespace RillSDK {

namespace {

// Builds the class handle anew for each call and catches nothing, so a Java exception would reach
// the caller.
template <class... A> void CallSdk(std::string_view method, A&&... args) {
    Engine::AndroidJavaClass(Kits::CrashReportShell::ClassName).CallStatic(method, std::forward<A>(args)...);
}

// No text becomes an empty JavaValue, while an empty string is still passed as a text.
Engine::JavaValue TextOrNull(const std::optional<std::string>& text) {
    return text ? Engine::JavaValue(*text) : Engine::JavaValue();
}

} // namespace

void CrashReportBridge::Init(const std::string& appKey) {
    CallSdk("initCrashReport", appKey);
}
void CrashReportBridge::ConfigCrashReporter(std::int32_t type, std::int32_t logLevel) {
    CallSdk("configCrashReporter", type, logLevel);
}
void CrashReportBridge::SetDefaultConfig(const std::optional<std::string>& channel,
                                         const std::optional<std::string>& version,
                                         const std::optional<std::string>& user, std::int64_t delay) {
    // The delay stays 64-bit here, unlike the 32-bit numbers in the other calls.
    CallSdk("setDefaultConfig", TextOrNull(channel), TextOrNull(version), TextOrNull(user), delay);
}
void CrashReportBridge::SetUserId(const std::string& userId) {
    CallSdk("setUserId", userId);
}
void CrashReportBridge::SetScene(std::int32_t sceneId) {
    CallSdk("setUserSceneTag", sceneId);
}
void CrashReportBridge::ReportException(const std::string& name, const std::string& message,
                                        const std::string& stackTrace) {
    CallSdk("postException", name, message, stackTrace);
}
void CrashReportBridge::ConfigDebugMode(bool enable) {
    CallSdk("setDebugMode", enable);
}
void CrashReportBridge::AddSceneData(const std::string& key, const std::string& value) {
    CallSdk("putUserData", key, value);
}

} // namespace RillSDK
