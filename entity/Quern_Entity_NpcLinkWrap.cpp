/*
 * Binds NpcLink to Lua: Register opens the class on the registrar, adds its constructor and
 * functions, then closes it.
 */
#include "entity/Quern_Entity_NpcLinkWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/NpcLink.h"

void Quern_Entity_NpcLinkWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Entity::NpcLink;
    r.BeginClass<NpcLink>("NpcLink");
    r.Function("New", &LuaNew<NpcLink, LuaCtor<>>);
    r.Function("Link", &LuaFunctionOf<&NpcLink::Link>);
    r.Function("Unlink", &LuaFunctionOf<&NpcLink::Unlink>);
    r.Function("ConnectMgr", &LuaFunctionOf<&NpcLink::ConnectMgr>);
    // A getter with nullptr in the setter's place: no write access is registered.
    r.Var("Instance", &LuaGetter<&NpcLink::Instance>, nullptr);
    r.EndClass();
}
