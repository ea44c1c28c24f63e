#include "world/Quern_Movie_MovieFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/MovieFactory.h"

void Quern_Movie_MovieFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Movie::MovieFactory;
    r.BeginClass<MovieFactory>("MovieFactory");
    r.Function("New", &LuaNew<MovieFactory, LuaCtor<>>);
    r.Var("Instance", &LuaGetter<&MovieFactory::Instance>, &LuaSetter<&MovieFactory::Instance>);
    r.Var("IsAsyc", &LuaGetter<&MovieFactory::IsAsyc>, &LuaSetter<&MovieFactory::IsAsyc>);
    r.EndClass();
}
