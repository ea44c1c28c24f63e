/*
 * Publishes the engine, framework and SDK classes to a Lua state and gives scripts constructors
 * for native delegates. Bind opens a nested tree of modules through one registrar; a wrapper's
 * Register call adds its entries to whichever module is open at that moment, so the place in the
 * list decides the script-side path. The small functions below Bind are the targets of the
 * ModuleFunction entries: they pass the raw Lua state to a delegate builder, chosen by call
 * signature or by runtime type. Each BeginModule needs its EndModule, in stack order.
 */
#include "scripthost/LuaBinder.h"

#include "engine/core/Engine_BehaviourWrap.h"
#include "engine/core/Engine_ComponentWrap.h"
#include "engine/core/Engine_GameObjectWrap.h"
#include "engine/core/Engine_TimeWrap.h"
#include "engine/core/Engine_TransformWrap.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Engine_ApplicationWrap.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/BrixFramework_WebLoaderStateWrap.h"
#include "foundation/BrixFramework_WebLoaderWrap.h"
#include "foundation/BrixFramework_WebResourcesHelperWrap.h"
#include "foundation/DebugWrap.h"
#include "foundation/QBehaviour.h"
#include "foundation/QBehaviourWrap.h"
#include "foundation/Quern_LoaderBaseWrap.h"
#include "foundation/Quern_LoaderFactoryWrap.h"
#include "foundation/Quern_LoaderModeWrap.h"
#include "foundation/Quern_LoaderObjectWrap.h"
#include "foundation/Quern_LoaderSceneWrap.h"
#include "foundation/Quern_QControllerWrap.h"
#include "scripthost/BrixFramework_LuaComponentWrap.h"
#include "scripthost/DelegateFactory.h"
#include "scripthost/GameSettingHelperWrap.h"
#include "scripthost/HardwareInformationWrap.h"
#include "scripthost/LuaEngine_LuaHelperWrap.h"
#include "scripthost/LuaEngine_UtilWrap.h"
#include "scripthost/QualityProfileIdWrap.h"
#include "scripthost/Quernkit_LuaModuleWrap.h"
#include "sdk/HttpModule.h"
#include "sdk/Notify_Pylon_CommonWrap.h"
#include "sdk/PylonSDKWrap.h"
#include "sdk/RillSDK_HttpUtilsWrap.h"
#include "sdk/RillSDK_NativeUtilsWrap.h"
#include "sdk/RillSDK_PermissionManagerWrap.h"
#include "sdk/RillSDK_ResponseCodeWrap.h"

void LuaBinder::Bind(Engine::LuaState& state) {
    DelegateFactory::Register();
    Engine::LuaRegistrar r(state);
    // The empty name opens the root level; it stays open until the last EndModule, and the named
    // modules nest inside it.
    r.BeginModule("");
    // Base classes come before the classes derived from them.
    r.BeginModule("Engine");
    Engine::Engine_ComponentWrap::Register(r);
    Engine::Engine_TransformWrap::Register(r);
    Engine::Engine_BehaviourWrap::Register(r);
    Engine::Engine_GameObjectWrap::Register(r);
    Engine::Engine_TimeWrap::Register(r);
    Engine::Engine_ApplicationWrap::Register(r);
    // These four carry no Engine prefix but are entered while the Engine module is open, so they
    // belong to it; moving them past EndModule would change their script path.
    GameSettingHelperWrap::Register(r);
    QualityProfileIdWrap::Register(r);
    HardwareInformationWrap::Register(r);
    DebugWrap::Register(r);
    r.EndModule();
    // Entered with only the root module open, so these three land at the top level.
    Notify_Pylon_CommonWrap::Register(r);
    PylonSDKWrap::Register(r);
    QBehaviourWrap::Register(r);
    r.BeginModule("BrixFramework");
    // LuaComponent derives from Engine::Behaviour, so it has to follow the Engine block above.
    BrixFramework_LuaComponentWrap::Register(r);
    BrixFramework_WebResourcesHelperWrap::Register(r);
    BrixFramework_WebLoaderStateWrap::Register(r);
    BrixFramework_WebLoaderWrap::Register(r);
    r.EndModule();
    r.BeginModule("Quern");
    Quern_QControllerWrap::Register(r);
    Quern_LoaderFactoryWrap::Register(r);
    Quern_LoaderBaseWrap::Register(r);
    Quern_LoaderObjectWrap::Register(r);
    Quern_LoaderModeWrap::Register(r);
    Quern_LoaderSceneWrap::Register(r);
    // The string is the name scripts use; changing its spelling breaks them even though the C++
    // still compiles.
    r.ModuleFunction("LoaderDelgate", &Quern_LoaderDelgate);
    r.EndModule();
    r.BeginModule("LuaEngine");
    LuaEngine_UtilWrap::Register(r);
    LuaEngine_LuaHelperWrap::Register(r);
    r.EndModule();
    r.BeginModule("Quernkit");
    Quernkit_LuaModuleWrap::Register(r);
    r.EndModule();
    r.BeginModule("System");
    // One entry for each parameter list: Lua functions carry no argument types, so the script
    // picks the native signature by the entry it calls.
    r.ModuleFunction("Action", &System_Action);
    r.ModuleFunction("Action_QBehaviour", &System_Action_QBehaviour);
    r.ModuleFunction("Action_string", &System_Action_string);
    r.ModuleFunction("Action_Engine_GameObject", &System_Action_Engine_GameObject);
    r.ModuleFunction("Action_int", &System_Action_int);
    r.ModuleFunction("Action_float_float_float", &System_Action_float_float_float);
    r.ModuleFunction("Action_bool", &System_Action_bool);
    r.ModuleFunction("Action_int_int_float", &System_Action_int_int_float);
    r.ModuleFunction("Action_float", &System_Action_float);
    r.ModuleFunction("Action_int_int", &System_Action_int_int);
    r.ModuleFunction("Action_float_float", &System_Action_float_float);
    r.EndModule();
    r.BeginModule("RillSDK");
    RillSDK_ResponseCodeWrap::Register(r);
    RillSDK_HttpUtilsWrap::Register(r);
    RillSDK_NativeUtilsWrap::Register(r);
    RillSDK_PermissionManagerWrap::Register(r);
    r.ModuleFunction("DelegateTextureResponseCallBack", &RillSDK_DelegateTextureResponseCallBack);
    r.ModuleFunction("DelegateResponseCallBack", &RillSDK_DelegateResponseCallBack);
    r.EndModule();
    r.EndModule();
}

// Builds the delegate without parameters; the int returned, as in each function here, is the
// number of results Lua takes from its stack.
int LuaBinder::System_Action(lua_State* L) {
    return DelegateFactory::Construct<void()>(L);
}
int LuaBinder::System_Action_QBehaviour(lua_State* L) {
    return DelegateFactory::Construct<void(QBehaviour&)>(L);
}
// The bool comes first and the loader second; the loader is a reference, so a call has to supply
// one.
int LuaBinder::Quern_LoaderDelgate(lua_State* L) {
    return DelegateFactory::Construct<void(bool, Quern::LoaderBase&)>(L);
}
int LuaBinder::System_Action_string(lua_State* L) {
    return DelegateFactory::Construct<void(std::string_view)>(L);
}
// A pointer, unlike the QBehaviour reference above, leaves room for a null object in the call.
int LuaBinder::System_Action_Engine_GameObject(lua_State* L) {
    return DelegateFactory::Construct<void(Engine::GameObject*)>(L);
}
int LuaBinder::System_Action_int(lua_State* L) {
    return DelegateFactory::Construct<void(int)>(L);
}
int LuaBinder::System_Action_float_float_float(lua_State* L) {
    return DelegateFactory::Construct<void(float, float, float)>(L);
}
int LuaBinder::System_Action_bool(lua_State* L) {
    return DelegateFactory::Construct<void(bool)>(L);
}
int LuaBinder::System_Action_int_int_float(lua_State* L) {
    return DelegateFactory::Construct<void(int, int, float)>(L);
}
int LuaBinder::System_Action_float(lua_State* L) {
    return DelegateFactory::Construct<void(float)>(L);
}
int LuaBinder::System_Action_int_int(lua_State* L) {
    return DelegateFactory::Construct<void(int, int)>(L);
}
int LuaBinder::System_Action_float_float(lua_State* L) {
    return DelegateFactory::Construct<void(float, float)>(L);
}
// The two SDK callbacks share one builder and differ only in the type id, which selects the
// delegate type at run time instead of through a template argument.
int LuaBinder::RillSDK_DelegateTextureResponseCallBack(lua_State* L) {
    return RillSDK_HttpUtilsWrap::ConstructCallback(L, typeid(RillSDK::DelegateTextureResponseCallBack));
}
int LuaBinder::RillSDK_DelegateResponseCallBack(lua_State* L) {
    return RillSDK_HttpUtilsWrap::ConstructCallback(L, typeid(RillSDK::DelegateResponseCallBack));
}
