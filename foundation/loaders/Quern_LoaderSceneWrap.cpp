/*
 * Binds the scene loader to Lua as a subclass of LoaderBase, adding unloading, the scene name and
 * a typed view of the result. Asset reads the same ResultObject that the base binding exposes, but
 * yields only a loader.
 */
#include "foundation/loaders/Quern_LoaderSceneWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderScene.h"

namespace {

using Quern::LoaderBase;
using Quern::LoaderScene;

// The scene's file loader once the scene is in.
std::shared_ptr<LoaderBase> Asset(LoaderScene* self) {
    // The pointer form of any_cast gives null instead of throwing, so an empty result or one of
    // another type reads as no loader.
    const auto* file = std::any_cast<std::shared_ptr<LoaderBase>>(&self->ResultObject);
    return file != nullptr ? *file : nullptr;
}

} // namespace

void Quern_LoaderSceneWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<LoaderScene, LoaderBase>("LoaderScene");
    r.Function("New", &LuaNew<LoaderScene, LuaCtor<>>);
    r.Function("Init", &LuaFunctionOf<&LoaderScene::Init>);
    r.Function("Load", &LuaFunctionOf<&LoaderBase::Load>);
    r.Function("UnloadAsync", &LuaFunctionOf<&LoaderScene::UnloadAsync>);
    r.Var("Asset", &LuaGetter<&Asset>, nullptr);
    r.Var("Progress", &LuaGetter<&LoaderScene::Progress>, nullptr);
    r.Var("SceneName", &LuaGetter<&LoaderScene::SceneName>, nullptr);
    r.EndClass();
}
