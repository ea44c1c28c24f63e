/*
 * Exposes Notify_Pylon_Common to Lua under two function names, SendLuaEvent and
 * SetLuaEventCallback.
 */
#include "sdk/channel/Notify_Pylon_CommonWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/channel/Notify_Pylon_Common.h"

namespace {

// Takes the event type as a plain int from the script and casts it to PylonEventType without a
// range test.
void SendLuaEvent(int type, std::string data) {
    Notify_Pylon_Common::SendLuaEvent(static_cast<PylonEventType>(type), data);
}

} // namespace

void Notify_Pylon_CommonWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<Notify_Pylon_Common, Behaviour>("Notify_Pylon_Common");
    r.Function("SendLuaEvent", &LuaOverloads<&SendLuaEvent>);
    r.Function("SetLuaEventCallback", &LuaFunctionOf<&Notify_Pylon_Common::SetLuaEventCallback>);
    r.EndClass();
}
