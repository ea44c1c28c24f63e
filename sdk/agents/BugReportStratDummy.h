/*
 * Accepts every crash-report call and does nothing, so callers can run with a strategy chosen but
 * no service behind it.
 */
#pragma once

#include "sdk/agents/BugReportStratBase.h"

namespace RillSDK {

// Each override is an empty body that leaves its parameters unnamed; a call added to the base
// needs one here too.
class BugReportStratDummy : public BugReportStratBase {
public:
    explicit BugReportStratDummy(std::int32_t no) : BugReportStratBase(no) {}

    void Init(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetScene(std::int32_t) override {}
    void ConfigDebugMode(bool) override {}
    void ConfigCrashReporter(std::int32_t, std::int32_t, std::int32_t, const std::string&, const std::string&,
                             const std::string&) override {}
    void ReportException(const std::string&, const std::string&, const std::string&) override {}
    void AddSceneData(const std::string&, const std::string&) override {}
};

} // namespace RillSDK
