/*
 * Binds the object loader to Lua as a subclass of LoaderBase. Load and Progress are registered
 * again through LoaderObject, while Asset is added as a property with no setter.
 */
#include "foundation/loaders/Quern_LoaderObjectWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/loaders/LoaderObject.h"

void Quern_LoaderObjectWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::LoaderObject;
    r.BeginClass<LoaderObject, Quern::LoaderBase>("LoaderObject");
    r.Function("New", &LuaNew<LoaderObject, LuaCtor<>>);
    r.Function("Load", &LuaFunctionOf<&LoaderObject::Load>);
    r.Var("Asset", &LuaGetter<&LoaderObject::Asset>, nullptr);
    r.Var("Progress", &LuaGetter<&LoaderObject::Progress>, nullptr);
    r.EndClass();
}
