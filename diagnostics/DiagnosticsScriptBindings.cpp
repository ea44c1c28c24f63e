/*
 * Registers the two script wrappers inside the BrixFramework module, once the SDK bindings are in
 * the state.
 */
#include "diagnostics/DiagnosticsScriptBindings.h"

#include "diagnostics/BrixFramework_ClientDataRecorderWrap.h"
#include "diagnostics/BrixFramework_ClientProfilerWrap.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/SdkScriptBindings.h"

namespace Quern {

void DiagnosticsScriptBindings::Bind(Engine::LuaState& state) {
    SdkScriptBindings::Bind(state);
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("BrixFramework");
    BrixFramework_ClientDataRecorderWrap::Register(r);
    BrixFramework_ClientProfilerWrap::Register(r);
    // Each EndModule closes the module opened last, so the two calls match the two BeginModule
    // calls above.
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
