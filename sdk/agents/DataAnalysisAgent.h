#pragma once

#include "sdk/agents/DataAnalysisStratBase.h"
#include "sdk/agents/DataAnalysisStratFactory.h"
#include "sdk/agents/PluginAgentListBase.h"

#include <memory>
#include <vector>

namespace RillSDK {

// Hands the game's events to every strategy of a list the scripts choose.
class DataAnalysisAgent : public PluginAgentListBase {
public:
    DataAnalysisAgent() : PluginAgentListBase(std::make_shared<DataAnalysisStratFactory>()) { RebuildCast(); }

    static DataAnalysisAgent& GetInstance();
    static void ResetForTests() { instance.reset(); }

    // Replaces the strategies; a number out of range throws and keeps the previous list.
    static void SetStrategyList(const std::vector<std::int32_t>& numbers);
    // Rebuilt first when refresh is set.
    static const std::vector<std::shared_ptr<DataAnalysisStratBase>>& GetCurrentStrategyList(bool refresh);
    // Null when i is not below the count or the entry is of another class.
    static std::shared_ptr<DataAnalysisStratBase> GetCurrentStrategy(std::int32_t i);

    // Only the strategies numbered `strategyNo`.
    static void OnInit(std::int32_t strategyNo, const std::string& appID, const std::string& channelID);
    static void OnStart();
    static void OnEnd();
    static void OnPause();
    static void OnResume();
    static void SetNewAccount(const std::string& userID);
    static void SetAccount(const std::string& userID);
    static void SetGameServer(const std::string& serverID);
    static void SetLevel(std::int32_t level);
    static void MissionBegin(const std::string& missionID);
    static void MissionFailed(const std::string& missionID, const std::string& reason);
    static void MissionCompleted(const std::string& missionID);
    static void CustomEvent(const std::string& eventName, const DataAnalysisStratBase::EventValues& values);

private:
    void RebuildCast();
    template <class F> static void ForEach(F&& f) {
        for (const auto& strategy : GetCurrentStrategyList(false))
            f(*strategy);
    }

    std::vector<std::shared_ptr<DataAnalysisStratBase>> listCast;
    static inline std::unique_ptr<DataAnalysisAgent> instance{};
};

} // namespace RillSDK
