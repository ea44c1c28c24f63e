/*
 * Binds LuaComponent to Lua with Behaviour as its base. Scripts get three functions, a script
 * string they can read and write through the two local accessors, and the module for reading only.
 */
#include "scripthost/BrixFramework_LuaComponentWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/LuaComponent.h"

using BrixFramework::LuaComponent;

namespace {

const std::string& Script(LuaComponent* self) {
    return self->m_luaScript;
}
// The incoming text is only a view, so the field takes its own copy.
void SetScript(LuaComponent* self, std::string_view value) {
    self->m_luaScript = std::string(value);
}

} // namespace

void BrixFramework_LuaComponentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<LuaComponent, Behaviour>("LuaComponent");
    r.Function("GetLuaComponent", &LuaFunctionOf<&LuaComponent::GetLuaComponent>);
    r.Function("AddLuaComponent", &LuaFunctionOf<&LuaComponent::AddLuaComponent>);
    r.Function("Initilize", &LuaFunctionOf<&LuaComponent::Initilize>);
    r.Var("m_luaScript", &LuaGetter<&Script>, &LuaSetter<&SetScript>);
    // No setter is given, so scripts cannot replace the module through this property.
    r.Var("mLuaModule", &LuaGetter<&LuaComponent::mLuaModule>, nullptr);
    r.EndClass();
}
