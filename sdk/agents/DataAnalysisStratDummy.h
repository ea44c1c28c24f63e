/*
 * An analytics strategy for running without a real service. Only custom events leave a trace; the
 * session, account, level and mission calls are accepted and dropped.
 */
#pragma once

#include "sdk/agents/DataAnalysisStratBase.h"

namespace RillSDK {

// Keeps its application and channel ids and logs each event it is given.
class DataAnalysisStratDummy : public DataAnalysisStratBase {
public:
    explicit DataAnalysisStratDummy(std::int32_t no) : DataAnalysisStratBase(no) {}

    // These overrides are needed because the base declares them pure virtual. OnInit is not among
    // them, so the base version runs and stores the ids.
    void OnStart() override {}
    void OnEnd() override {}
    void OnPause() override {}
    void OnResume() override {}
    void SetNewAccount(const std::string&) override {}
    void SetAccount(const std::string&) override {}
    void SetGameServer(const std::string&) override {}
    void SetLevel(std::int32_t) override {}
    void MissionBegin(const std::string&) override {}
    void MissionFailed(const std::string&, const std::string&) override {}
    void MissionCompleted(const std::string&) override {}
    void CustomEvent(const std::string& eventName, const EventValues& values) override;
};

} // namespace RillSDK
