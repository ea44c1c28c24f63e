/*
 * Writes a custom event to the log as its name and value names.
 */
#include "sdk/agents/DataAnalysisStratDummy.h"

#include "engine/core/Log.h"

namespace RillSDK {

void DataAnalysisStratDummy::CustomEvent(const std::string& eventName, const EventValues& values) {
    std::string names;
    // The map yields names in sorted order, so b and a log as "(a,b)"; the values are left out.
    for (const auto& [name, value] : values)
        names += (names.empty() ? "" : ",") + name;
    Engine::Log::Info("analytics event " + eventName + " (" + names + ")");
}

} // namespace RillSDK
