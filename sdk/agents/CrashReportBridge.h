/*
 * Declares static entry points to the crash-report SDK that keep no state, so no object has to be
 * created or held before a call.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace RillSDK {

// Direct calls into the crash-report SDK through the Java bridge.
class CrashReportBridge {
public:
    static void Init(const std::string& appKey);
    static void ConfigCrashReporter(std::int32_t type, std::int32_t logLevel);
    // Each text may be left out on its own. An empty string does not count as left out, so callers
    // who mean "none" must pass nullopt.
    static void SetDefaultConfig(const std::optional<std::string>& channel,
                                 const std::optional<std::string>& version,
                                 const std::optional<std::string>& user, std::int64_t delay);
    static void SetUserId(const std::string& userId);
    static void SetScene(std::int32_t sceneId);
    static void ReportException(const std::string& name, const std::string& message,
                                const std::string& stackTrace);
    static void ConfigDebugMode(bool enable);
    static void AddSceneData(const std::string& key, const std::string& value);
};

} // namespace RillSDK
