/*
 * Defines the calls that a crash-report strategy must answer, so the agent can use one without
 * knowing which it is.
 */
#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <string>

namespace RillSDK {

// A crash-report service.
class BugReportStratBase : public PluginStrategy {
public:
    explicit BugReportStratBase(std::int32_t no) : strategyNo(no) {}

    // This and the calls below are pure virtual, so a strategy with nothing to do still needs an
    // empty body.
    virtual void Init(const std::string& appKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetScene(std::int32_t sceneId) = 0;
    virtual void ConfigDebugMode(bool enable) = 0;
    virtual void ConfigCrashReporter(std::int32_t type, std::int32_t logLevel, std::int32_t delay,
                                     const std::string& channel, const std::string& version,
                                     const std::string& user) = 0;
    virtual void ReportException(const std::string& name, const std::string& message,
                                 const std::string& stackTrace) = 0;
    virtual void AddSceneData(const std::string& key, const std::string& value) = 0;

    // The constructor overwrites the -1 with the number it is given.
    std::int32_t strategyNo = -1;
};

} // namespace RillSDK
