/*
 * Offers three log functions and the development-build flag to Lua scripts as the static library
 * "Debug".
 */
#include "foundation/log/DebugWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/log/Debug.h"

namespace {

// These wrappers have one signature each, while Debug::Log is overloaded and the other two take a
// second parameter.
void Log(std::string_view message) {
    Debug::Log(message);
}
void LogWarning(std::string_view message) {
    Debug::LogWarning(message);
}
void LogError(std::string_view message) {
    Debug::LogError(message);
}

} // namespace

void DebugWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("Debug");
    r.Function("Log", &LuaFunctionOf<&Log>);
    r.Function("LogWarning", &LuaFunctionOf<&LogWarning>);
    r.Function("LogError", &LuaFunctionOf<&LogError>);
    r.Var("isDebugBuild", &LuaGetter<&Debug::isDebugBuild>, nullptr);
    r.EndStaticLib();
}
