/*
 * Exposes AnimationFactory to Lua: construction without arguments, three methods and the
 * animLoaderDict field, which scripts can read and replace. The entries belong to the class opened
 * by BeginClass until EndClass closes it.
 */
#include "entity/Quern_Entity_AnimationFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/AnimationFactory.h"
#include "foundation/DelegateFactory.h"

void Quern_Entity_AnimationFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Entity::AnimationFactory;
    r.BeginClass<AnimationFactory>("AnimationFactory");
    r.Function("New", &LuaNew<AnimationFactory, LuaCtor<>>);
    r.Function("ChangeAnimation", &LuaFunctionOf<&AnimationFactory::ChangeAnimation>);
    r.Function("GetAnimationClip", &LuaFunctionOf<&AnimationFactory::GetAnimationClip>);
    r.Function("ReleaseRuntimeAnimation", &LuaFunctionOf<&AnimationFactory::ReleaseRuntimeAnimation>);
    r.Var("animLoaderDict", &LuaGetter<&AnimationFactory::animLoaderDict>,
          &LuaSetter<&AnimationFactory::animLoaderDict>);
    // Not a method of the factory: it builds a C++ delegate taking an AnimationClip pointer from
    // the arguments on the Lua stack.
    r.Function("loadAnimDelgate",
               [](lua_State* L) { return DelegateFactory::Construct<void(Engine::AnimationClip*)>(L); });
    r.EndClass();
}
