/*
 * Publishes WebViewAgent to Lua: strategy choice, event callback, setup, and opening and closing
 * the view.
 */
#include "sdk/agents/RillSDK_WebViewAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/WebViewAgent.h"

void RillSDK_WebViewAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = RillSDK::WebViewAgent;
    r.BeginClass<A, RillSDK::PluginAgentBase>("WebViewAgent");
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    // Takes a Lua function, so scripts can be told of events instead of having to ask for them.
    r.Function("SetLuaEventCallback", &LuaFunctionOf<&A::SetLuaEventCallback>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("OpenWebView", &LuaFunctionOf<&A::OpenWebView>);
    r.Function("CloseWebView", &LuaFunctionOf<&A::CloseWebView>);
    r.EndClass();
}
