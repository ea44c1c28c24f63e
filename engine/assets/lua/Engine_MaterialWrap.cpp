/*
 * Registers Material with the scripts as a class derived from Object, with its property and
 * keyword methods. LuaFunctionOf builds each wrapper from the method's signature at compile time,
 * so the LuaType conversion of every parameter type, such as PropertyId, must be visible in this
 * file.
 */
#include "engine/assets/lua/Engine_MaterialWrap.h"

#include "engine/assets/Material.h"
#include "engine/assets/lua/Engine_PropertyIdWrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_MaterialWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Material, Object>("Material");
    r.Function("HasProperty", &LuaFunctionOf<&Material::HasProperty>);
    r.Function("SetFloat", &LuaFunctionOf<&Material::SetFloat>);
    r.Function("GetFloat", &LuaFunctionOf<&Material::GetFloat>);
    r.Function("SetInt", &LuaFunctionOf<&Material::SetInt>);
    r.Function("GetInt", &LuaFunctionOf<&Material::GetInt>);
    r.Function("EnableKeyword", &LuaFunctionOf<&Material::EnableKeyword>);
    r.Function("DisableKeyword", &LuaFunctionOf<&Material::DisableKeyword>);
    r.Function("IsKeywordEnabled", &LuaFunctionOf<&Material::IsKeywordEnabled>);
    r.EndClass();
}

} // namespace Engine
