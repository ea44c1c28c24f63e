#pragma once

#include <lua.hpp>

namespace Engine {
class LuaState;
}

// The module tree of the script bindings: every bound class and delegate constructor, in one place and
// in registration order, with the registered delegate types and control types. It lies above every
// subsystem whose classes it binds; start-up hands `Bind` to the script host.
class LuaBinder {
public:
    static void Bind(Engine::LuaState& state);
    // The delegate types scripts may make, in registration order, and the control-type codes by which
    // scripts name a kind of control; both refilled by Bind.
    static void RegisterDelegates();
    static void RegisterControlTypes();

    // Delegate constructors: script function (and optional self table) in, delegate out.
    static int System_Action(lua_State* L);
    static int System_Action_QBehaviour(lua_State* L);
    static int Quern_LoaderDelgate(lua_State* L);
    static int System_Action_string(lua_State* L);
    static int System_Action_Engine_GameObject(lua_State* L);
    static int System_Action_int(lua_State* L);
    static int System_Action_float_float_float(lua_State* L);
    static int System_Action_bool(lua_State* L);
    static int System_Action_int_int_float(lua_State* L);
    static int System_Action_float(lua_State* L);
    static int System_Action_int_int(lua_State* L);
    static int System_Action_float_float(lua_State* L);
    static int RillSDK_DelegateTextureResponseCallBack(lua_State* L);
    static int RillSDK_DelegateResponseCallBack(lua_State* L);
};
