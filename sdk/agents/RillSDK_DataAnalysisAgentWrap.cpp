/*
 * Publishes DataAnalysisAgent to Lua. Unlike the agents with a single strategy, it takes a whole
 * list of strategy numbers, so a local helper first turns the script's table into a vector and
 * then calls the agent. The other entries bind straight to the agent's functions.
 */
#include "sdk/agents/RillSDK_DataAnalysisAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaTable.h"
#include "sdk/agents/DataAnalysisAgent.h"

namespace {

using RillSDK::DataAnalysisAgent;

// Every value of the table in traversal order as int32; keys are ignored. Throws before anything changes
// when a value is not a number.
void SetStrategyList(const Engine::LuaTable& table) {
    std::vector<std::int32_t> numbers;
    // Without a state the reading is skipped, and the agent is still called, with an empty list.
    if (lua_State* L = table.State()) {
        table.Push(L);
        // A nil key makes lua_next start at the first entry.
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            // Tests the actual type, so a numeric string such as "3" is refused although Lua could
            // convert it.
            if (lua_type(L, -1) != LUA_TNUMBER) {
                // Value, key and table are on the stack here, so three slots are dropped before
                // throwing.
                lua_pop(L, 3);
                throw Engine::LuaException("strategy numbers must be numbers");
            }
            numbers.push_back(Engine::LuaType<std::int32_t>::Check(L, -1));
            // Removes the value but leaves the key, which lua_next needs to find the next entry.
            lua_pop(L, 1);
        }
        // At the end lua_next has already popped the last key, so only the table is left.
        lua_pop(L, 1);
    }
    DataAnalysisAgent::SetStrategyList(numbers);
}

} // namespace

void RillSDK_DataAnalysisAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = DataAnalysisAgent;
    r.BeginClass<A, RillSDK::PluginAgentListBase>("DataAnalysisAgent");
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    // Binds the local helper, not the agent's own function, which takes a vector.
    r.Function("SetStrategyList", &LuaFunctionOf<&SetStrategyList>);
    r.Function("OnInit", &LuaFunctionOf<&A::OnInit>);
    r.Function("OnStart", &LuaFunctionOf<&A::OnStart>);
    r.Function("OnEnd", &LuaFunctionOf<&A::OnEnd>);
    r.Function("OnPause", &LuaFunctionOf<&A::OnPause>);
    r.Function("OnResume", &LuaFunctionOf<&A::OnResume>);
    r.Function("SetNewAccount", &LuaFunctionOf<&A::SetNewAccount>);
    r.Function("SetAccount", &LuaFunctionOf<&A::SetAccount>);
    r.Function("SetGameServer", &LuaFunctionOf<&A::SetGameServer>);
    r.Function("SetLevel", &LuaFunctionOf<&A::SetLevel>);
    r.Function("MissionBegin", &LuaFunctionOf<&A::MissionBegin>);
    r.Function("MissionFailed", &LuaFunctionOf<&A::MissionFailed>);
    r.Function("MissionCompleted", &LuaFunctionOf<&A::MissionCompleted>);
    r.Function("CustomEvent", &LuaFunctionOf<&A::CustomEvent>);
    r.EndClass();
}
