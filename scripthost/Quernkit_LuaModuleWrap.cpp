/*
 * Binds LuaModule for scripts. Most entries go straight to the member functions; Init and
 * CallFunction go through the local adapters, which fit them to what a script passes and receives.
 * Init hands back a LuaRoutine wrapped around the module's start routine, so the script holds an
 * object for the running start.
 */
#include "scripthost/Quernkit_LuaModuleWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaRoutine.h"
#include "scripthost/LuaModule.h"

namespace {

using Quernkit::LuaModule;

std::optional<std::vector<Engine::LuaValue>> CallFunction(LuaModule* self, std::string_view funcName,
                                                          const Engine::LuaVarArgs& args) {
    return self->CallFunction(funcName, args);
}

// The start routine, keeping the module alive while it runs.
Engine::Routine Run(std::shared_ptr<LuaModule> self) {
    co_await self->Init();
}

// Checks for nil here because Run dereferences the module; the script gets the error from its own
// call, and no routine is created.
std::shared_ptr<Engine::LuaRoutine> Init(const std::shared_ptr<LuaModule>& self) {
    if (!self) {
        throw Engine::LuaException("the module is nil");
    }
    return std::make_shared<Engine::LuaRoutine>(Run(self));
}

} // namespace

void Quernkit_LuaModuleWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<LuaModule>("LuaModule");
    r.Function("New", &LuaNew<LuaModule, LuaCtor<>>);
    r.Function("Init", &LuaFunctionOf<&Init>);
    r.Function("DoFile", &LuaFunctionOf<&LuaModule::DoFile>);
    r.Function("HasLuaScript", &LuaFunctionOf<&LuaModule::HasLuaScript>);
    r.Function("CallFunction", &LuaFunctionOf<&CallFunction>);
    r.Function("LuaGC", &LuaFunctionOf<&LuaModule::LuaGC>);
    r.Function("Close", &LuaFunctionOf<&LuaModule::Close>);
    r.Var("Instance", &LuaGetter<&LuaModule::Instance>, &LuaSetter<&LuaModule::Instance>);
    // The two folder settings have no setter, unlike Instance, which scripts may also replace.
    r.Var("LuaBundleFolder", &LuaGetter<&LuaModule::LuaBundleFolder>, nullptr);
    r.Var("LuaAssetPrefix", &LuaGetter<&LuaModule::LuaAssetPrefix>, nullptr);
    r.EndClass();
}
