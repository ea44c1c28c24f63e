/*
 * Publishes the ClientProfiler functions to Lua as a static library, so scripts call them without
 * an object.
 */
#include "diagnostics/BrixFramework_ClientProfilerWrap.h"

#include "diagnostics/ClientProfiler.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

void BrixFramework_ClientProfilerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using P = BrixFramework::ClientProfiler;
    r.BeginStaticLib("ClientProfiler");
    // The casts name one overload each, since the bare address of BeginSample would be ambiguous
    // as a template argument.
    r.Function("BeginSample", &LuaOverloads<static_cast<void (*)(int)>(&P::BeginSample),
                                            static_cast<void (*)(int, std::string_view)>(&P::BeginSample)>);
    r.Function("EndSample", &LuaFunctionOf<&P::EndSample>);
    r.EndStaticLib();
}
