/*
 * Exposes the pool's count and culling settings to Lua: Register opens the class, binds member
 * pointers through the LuaGetter, LuaSetter and LuaFunctionOf templates, and closes it.
 */
#include "kits/TemplatePoolWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/TemplatePool.h"

void TemplatePoolWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Kits::TemplatePool;
    r.BeginClass<TemplatePool>("TemplatePool");
    r.Function("TotalCount", &LuaFunctionOf<&TemplatePool::TotalCount>);
    // The null setter leaves scripts no way to write the key, while the culling settings below
    // take both directions.
    r.Var("prefabKey", &LuaGetter<&TemplatePool::prefabKey>, nullptr);
    r.Var("cullDespawned", &LuaGetter<&TemplatePool::cullDespawned>,
          &LuaSetter<&TemplatePool::cullDespawned>);
    r.Var("cullAbove", &LuaGetter<&TemplatePool::cullAbove>, &LuaSetter<&TemplatePool::cullAbove>);
    r.Var("cullDelay", &LuaGetter<&TemplatePool::cullDelay>, &LuaSetter<&TemplatePool::cullDelay>);
    r.Var("cullMaxPerPass", &LuaGetter<&TemplatePool::cullMaxPerPass>,
          &LuaSetter<&TemplatePool::cullMaxPerPass>);
    r.EndClass();
}
