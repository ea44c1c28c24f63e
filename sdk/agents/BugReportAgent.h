/*
 * Gives scripts static crash-report calls and passes each one to the chosen strategy. Every method
 * wraps its arguments in a lambda and hands it to With from the base, which supplies the strategy.
 * A new call therefore needs a method here, one in BugReportStratBase and one in each strategy.
 */
#pragma once

#include "sdk/agents/BugReportStratBase.h"
#include "sdk/agents/BugReportStratFactory.h"
#include "sdk/agents/PluginAgent.h"

namespace RillSDK {

// Crash reporting for the scripts; nothing happens before a strategy is chosen.
class BugReportAgent : public PluginAgent<BugReportAgent, BugReportStratBase> {
public:
    // The factory names the strategies on offer: the dummy and the crash-report SDK.
    BugReportAgent() : PluginAgent(std::make_shared<BugReportStratFactory>()) {}

    static void Init(const std::string& appKey) {
        // Arguments are captured by reference, so the lambda must not outlive this call.
        With([&](auto& s) { s.Init(appKey); });
    }
    static void SetUserId(const std::string& userId) {
        With([&](auto& s) { s.SetUserId(userId); });
    }
    static void SetScene(std::int32_t sceneId) {
        With([&](auto& s) { s.SetScene(sceneId); });
    }
    static void ConfigDebugMode(bool enable) {
        With([&](auto& s) { s.ConfigDebugMode(enable); });
    }
    static void ConfigCrashReporter(std::int32_t type, std::int32_t logLevel, std::int32_t delay,
                                    const std::string& channel, const std::string& version,
                                    const std::string& user) {
        // Passed on unchanged; how empty texts are treated is left to the strategy.
        With([&](auto& s) { s.ConfigCrashReporter(type, logLevel, delay, channel, version, user); });
    }
    static void ReportException(const std::string& name, const std::string& message,
                                const std::string& stackTrace) {
        With([&](auto& s) { s.ReportException(name, message, stackTrace); });
    }
    static void AddSceneData(const std::string& key, const std::string& value) {
        With([&](auto& s) { s.AddSceneData(key, value); });
    }
};

} // namespace RillSDK
