/*
 * Registers ObjectPool with the Lua registrar, with Behaviour as its base, and adds the IsKnown
 * and Find lookups for scripts.
 */
#include "kits/ObjectPoolWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/ObjectPool.h"

void ObjectPoolWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Kits::ObjectPool;
    r.BeginClass<ObjectPool, Behaviour>("ObjectPool");
    r.Function("IsKnown", &LuaFunctionOf<&ObjectPool::IsKnown>);
    r.Function("Find", &LuaFunctionOf<&ObjectPool::Find>);
    r.EndClass();
}
