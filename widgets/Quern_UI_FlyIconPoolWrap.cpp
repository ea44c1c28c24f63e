/*
 * Exposes FlyIconPool to Lua as a class based on Behaviour, with a constructor, two methods, two
 * readable and writable flags and two fields.
 */
#include "widgets/Quern_UI_FlyIconPoolWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/FlyIconPool.h"

namespace {

using Quern::UI::FlyIconPool;

} // namespace

void Quern_UI_FlyIconPoolWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<FlyIconPool, Behaviour>("FlyIconPool");
    // Scripts create the component through this factory entry.
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<FlyIconPool>>);
    r.Function("Init", &LuaFunctionOf<&FlyIconPool::Init>);
    r.Function("ShowFlyItem", &LuaFunctionOf<&FlyIconPool::ShowFlyItem>);
    r.Var("readyForNext", &LuaGetter<&FlyIconPool::readyForNext>, &LuaSetter<&FlyIconPool::readyForNext>);
    r.Var("poolHasCell", &LuaGetter<&FlyIconPool::poolHasCell>, &LuaSetter<&FlyIconPool::poolHasCell>);
    // These two are registered by name alone, without the accessor pair that the variables above
    // pass in.
    r.Field("contentRoot");
    r.Field("cellSample");
    r.EndClass();
}
