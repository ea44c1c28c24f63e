/*
 * Fans the game's analytics events out to the strategies now in use. The static event methods go
 * through ForEach, which walks listCast, a typed copy of the list the base class keeps. Whatever
 * changes the base list must therefore be followed by RebuildCast, or events still go to the old
 * strategies. One lazily built instance holds this state until the reset hook at the end drops it.
 */
#include "sdk/agents/DataAnalysisAgent.h"

#include "engine/core/ResetRegistry.h"

namespace RillSDK {

// Builds the agent on first use and again after ResetForTests, so a reference kept across a reset
// dangles.
DataAnalysisAgent& DataAnalysisAgent::GetInstance() {
    if (!instance)
        instance = std::make_unique<DataAnalysisAgent>();
    return *instance;
}

// Entries of another class are left out, so a position in listCast can differ from the one in the
// base list: with a foreign entry at 1, base entry 2 becomes listCast entry 1.
void DataAnalysisAgent::RebuildCast() {
    listCast.clear();
    for (const auto& strategy : GetCurrentStrategyBaseList())
        if (auto typed = std::dynamic_pointer_cast<DataAnalysisStratBase>(strategy))
            listCast.push_back(std::move(typed));
}

void DataAnalysisAgent::SetStrategyList(const std::vector<std::int32_t>& numbers) {
    DataAnalysisAgent& agent = GetInstance();
    // Must run before the rebuild, which reads the new list. If it throws, RebuildCast is skipped
    // and listCast still matches the old list.
    agent.SetStrategyCS(numbers);
    agent.RebuildCast();
}

const std::vector<std::shared_ptr<DataAnalysisStratBase>>&
DataAnalysisAgent::GetCurrentStrategyList(bool refresh) {
    DataAnalysisAgent& agent = GetInstance();
    if (refresh)
        agent.RebuildCast();
    // A reference to the agent's own vector, not a snapshot: a later rebuild changes what the
    // caller sees.
    return agent.listCast;
}

// Here i counts in the base list, not in listCast, so the two can disagree when foreign entries
// were left out.
std::shared_ptr<DataAnalysisStratBase> DataAnalysisAgent::GetCurrentStrategy(std::int32_t i) {
    return std::dynamic_pointer_cast<DataAnalysisStratBase>(GetInstance().GetCurrentStrategyBase(i));
}

void DataAnalysisAgent::OnInit(std::int32_t strategyNo, const std::string& appID,
                               const std::string& channelID) {
    ForEach([&](DataAnalysisStratBase& s) {
        // Strategies sharing the number are all initialised; a number nobody has does nothing.
        if (s.strategyNo == strategyNo)
            s.OnInit(appID, channelID);
    });
}

void DataAnalysisAgent::OnStart() {
    ForEach([](DataAnalysisStratBase& s) { s.OnStart(); });
}
void DataAnalysisAgent::OnEnd() {
    ForEach([](DataAnalysisStratBase& s) { s.OnEnd(); });
}
void DataAnalysisAgent::OnPause() {
    ForEach([](DataAnalysisStratBase& s) { s.OnPause(); });
}
void DataAnalysisAgent::OnResume() {
    ForEach([](DataAnalysisStratBase& s) { s.OnResume(); });
}
void DataAnalysisAgent::SetNewAccount(const std::string& userID) {
    ForEach([&](DataAnalysisStratBase& s) { s.SetNewAccount(userID); });
}
void DataAnalysisAgent::SetAccount(const std::string& userID) {
    ForEach([&](DataAnalysisStratBase& s) { s.SetAccount(userID); });
}
void DataAnalysisAgent::SetGameServer(const std::string& serverID) {
    ForEach([&](DataAnalysisStratBase& s) { s.SetGameServer(serverID); });
}
void DataAnalysisAgent::SetLevel(std::int32_t level) {
    ForEach([&](DataAnalysisStratBase& s) { s.SetLevel(level); });
}
void DataAnalysisAgent::MissionBegin(const std::string& missionID) {
    ForEach([&](DataAnalysisStratBase& s) { s.MissionBegin(missionID); });
}
void DataAnalysisAgent::MissionFailed(const std::string& missionID, const std::string& reason) {
    ForEach([&](DataAnalysisStratBase& s) { s.MissionFailed(missionID, reason); });
}
void DataAnalysisAgent::MissionCompleted(const std::string& missionID) {
    ForEach([&](DataAnalysisStratBase& s) { s.MissionCompleted(missionID); });
}
void DataAnalysisAgent::CustomEvent(const std::string& eventName,
                                    const DataAnalysisStratBase::EventValues& values) {
    ForEach([&](DataAnalysisStratBase& s) { s.CustomEvent(eventName, values); });
}

} // namespace RillSDK

namespace {

// The constant exists for its initialiser, which registers the reset hook during static
// initialisation.
const bool resetRegistered = Engine::ResetRegistry::Add("RillSDK::DataAnalysisAgent",
                                                        [] { RillSDK::DataAnalysisAgent::ResetForTests(); });

} // namespace
