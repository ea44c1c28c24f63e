#include "engine/script/LuaStateCore.h"

#include "engine/script/LuaState.h"

namespace Engine {

lua_State* LuaStateCore::OwnOrMain(lua_State* caller) const {
    // A call from another state's script leaves this state on its main thread.
    return L != nullptr && LuaState::From(caller).Core().get() == this ? caller : L;
}

} // namespace Engine
