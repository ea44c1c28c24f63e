/*
 * Enters the touch bridge's script class in the BrixFramework module of a script state, after the
 * camera bindings have gone into the same state.
 */
#include "touch/TouchScriptBindings.h"

#include "camera/CameraScriptBindings.h"
#include "engine/script/LuaRegistrar.h"
#include "touch/BrixFramework_TouchDelegateWrap.h"

namespace Quern {

void TouchScriptBindings::Bind(Engine::LuaState& state) {
    CameraScriptBindings::Bind(state);
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("BrixFramework");
    BrixFramework_TouchDelegateWrap::Register(r);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
