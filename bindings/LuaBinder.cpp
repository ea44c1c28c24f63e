#include "bindings/LuaBinder.h"

#include "diagnostics/DiagnosticsScriptBindings.h"

void LuaBinder::Bind(Engine::LuaState& state) {
    // The top subsystem binds after everything below it.
    Quern::DiagnosticsScriptBindings::Bind(state);
}
