/*
 * Connects the strategy interface to the static calls of CrashReportBridge. Most methods hand
 * their arguments straight over; only the reporter configuration is split into two bridge calls
 * and has its texts converted. The object holds no state beyond its strategy number.
 */
#pragma once

#include "sdk/agents/BugReportStratBase.h"
#include "sdk/agents/CrashReportBridge.h"

namespace RillSDK {

// Passes every call to the crash-report SDK.
class BugReportStratCrashSdk : public BugReportStratBase {
public:
    explicit BugReportStratCrashSdk(std::int32_t no) : BugReportStratBase(no) {}

    void Init(const std::string& appKey) override { CrashReportBridge::Init(appKey); }
    void SetUserId(const std::string& userId) override { CrashReportBridge::SetUserId(userId); }
    void SetScene(std::int32_t sceneId) override { CrashReportBridge::SetScene(sceneId); }
    void ConfigDebugMode(bool enable) override { CrashReportBridge::ConfigDebugMode(enable); }
    // The reporter first, then the defaults with empty texts as null and the delay widened.
    void ConfigCrashReporter(std::int32_t type, std::int32_t logLevel, std::int32_t delay,
                             const std::string& channel, const std::string& version,
                             const std::string& user) override {
        // The bridge treats a missing text and an empty one differently, so empty is turned into
        // missing here. Channel "store" with an empty version and user gives "store", null, null.
        const auto nullIfEmpty = [](const std::string& s) {
            return s.empty() ? std::nullopt : std::optional(s);
        };
        // If this call throws, the default configuration below is not sent.
        CrashReportBridge::ConfigCrashReporter(type, logLevel);
        CrashReportBridge::SetDefaultConfig(nullIfEmpty(channel), nullIfEmpty(version), nullIfEmpty(user),
                                            static_cast<std::int64_t>(delay));
    }
    void ReportException(const std::string& name, const std::string& message,
                         const std::string& stackTrace) override {
        CrashReportBridge::ReportException(name, message, stackTrace);
    }
    void AddSceneData(const std::string& key, const std::string& value) override {
        CrashReportBridge::AddSceneData(key, value);
    }
};

} // namespace RillSDK
