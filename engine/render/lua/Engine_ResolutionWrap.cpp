/*
 * Publishes Resolution to Lua as a class without a base, whose fields scripts can read and write.
 */
#include "engine/render/lua/Engine_ResolutionWrap.h"

#include "engine/render/Resolution.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_ResolutionWrap::Register(LuaRegistrar& r) {
    using R = Resolution;
    r.BeginClass<R>("Resolution");
    // New takes no arguments, so a script creates the object first and then sets its fields.
    r.Function("New", &LuaNew<R, LuaCtor<>>);
    r.Var("width", &LuaGetter<&R::width>, &LuaSetter<&R::width>);
    r.Var("height", &LuaGetter<&R::height>, &LuaSetter<&R::height>);
    r.Var("refreshRate", &LuaGetter<&R::refreshRate>, &LuaSetter<&R::refreshRate>);
    r.EndClass();
}

} // namespace Engine
