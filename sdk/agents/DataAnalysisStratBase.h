/*
 * Defines what an analytics strategy must accept: session, account, level, mission and custom
 * events. Only OnInit has a body here, storing the two ids; the other events are left to the
 * derived class.
 */
#pragma once

#include "engine/script/LuaValue.h"
#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace RillSDK {

// An analytics service fed with the game's events.
class DataAnalysisStratBase : public PluginStrategy {
public:
    using EventValues = std::map<std::string, Engine::LuaValue>;

    explicit DataAnalysisStratBase(std::int32_t no) : strategyNo(no) {}

    // An override that still wants the ids stored has to call this version.
    virtual void OnInit(const std::string& appId, const std::string& channelId) {
        appID = appId;
        channelID = channelId;
    }
    virtual void OnStart() = 0;
    virtual void OnEnd() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual void SetNewAccount(const std::string& userID) = 0;
    virtual void SetAccount(const std::string& userID) = 0;
    virtual void SetGameServer(const std::string& serverID) = 0;
    virtual void SetLevel(std::int32_t level) = 0;
    virtual void MissionBegin(const std::string& missionID) = 0;
    virtual void MissionFailed(const std::string& missionID, const std::string& reason) = 0;
    virtual void MissionCompleted(const std::string& missionID) = 0;
    virtual void CustomEvent(const std::string& eventName, const EventValues& values) = 0;

    // The constructor always replaces the -1; DataAnalysisAgent::OnInit compares this number to
    // pick its targets.
    std::int32_t strategyNo = -1;
    // Both ids hold no value until OnInit runs, which keeps "not initialised" apart from an empty
    // id.
    std::optional<std::string> appID;
    std::optional<std::string> channelID;
};

} // namespace RillSDK
