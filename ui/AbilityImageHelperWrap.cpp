/*
 * Exposes the default value count and the three value setters to scripts, as a class based on
 * Behaviour. The array itself is not bound here; the setters keep writes within its size.
 */
#include "ui/AbilityImageHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/AbilityImageHelper.h"

void AbilityImageHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<AbilityImageHelper, Behaviour>("AbilityImageHelper");
    r.Function("SetDefaultAbilityCount", &LuaFunctionOf<&AbilityImageHelper::SetDefaultAbilityCount>);
    r.Function("SetAbilities", &LuaFunctionOf<&AbilityImageHelper::SetAbilities>);
    r.Function("SetAbilities5", &LuaFunctionOf<&AbilityImageHelper::SetAbilities5>);
    r.Function("SetAbility", &LuaFunctionOf<&AbilityImageHelper::SetAbility>);
    r.EndClass();
}
