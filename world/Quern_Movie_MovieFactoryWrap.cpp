/*
 * Exposes the movie factory to Lua: the static functions that control a movie, the shared
 * Instance, and the state a script may read or set. The other actors and hidden layers have no
 * variable of their own; scripts reach them through SetPlayerActor and the two culling mask
 * functions.
 */
#include "world/Quern_Movie_MovieFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "world/MovieFactory.h"

namespace {

using Quern::Movie::MovieFactory;

// The setters take the function by value and move it into the factory, replacing the earlier
// callback; a null self drops it.
void SetLoadFinishCallback(MovieFactory* self, std::function<void()> fn) {
    if (self != nullptr) {
        self->LoadFinishCallback = std::move(fn);
    }
}
void SetPlayFinishCallback(MovieFactory* self, std::function<void()> fn) {
    if (self != nullptr) {
        self->PlayFinishCallback = std::move(fn);
    }
}

// Converts between the stored reference and the plain object pointer the binding works with; a
// null self reads as null.
Engine::GameObject* GetPlayerActor(MovieFactory* self) {
    return self != nullptr ? self->playerActor.Get() : nullptr;
}
void SetPlayerActorField(MovieFactory* self, Engine::GameObject* actor) {
    if (self != nullptr) {
        self->playerActor = actor;
    }
}

} // namespace

void Quern_Movie_MovieFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using M = MovieFactory;
    r.BeginClass<MovieFactory>("MovieFactory");
    // Creating a factory does not make it current: the static functions act on it only once the
    // script has assigned it to Instance.
    r.Function("New", &LuaNew<MovieFactory, LuaCtor<>>);
    r.Function("LoadMovie", &LuaFunctionOf<&M::LoadMovie>);
    r.Function("ReleaseMovie", &LuaFunctionOf<&M::ReleaseMovie>);
    r.Function("AddCullingMask", &LuaFunctionOf<&M::AddCullingMask>);
    r.Function("DelCullingMask", &LuaFunctionOf<&M::DelCullingMask>);
    r.Function("SetPlayerActor", &LuaFunctionOf<&M::SetPlayerActor>);
    r.Function("StartMovie", &LuaFunctionOf<&M::StartMovie>);
    r.Function("SkipMovie", &LuaFunctionOf<&M::SkipMovie>);
    r.Function("SetMainCameraActive", &LuaFunctionOf<&M::SetMainCameraActive>);
    r.Function("SetCameraAOIWatcher", &LuaFunctionOf<&M::SetCameraAOIWatcher>);
    r.Function("SyncPostProcessingProfile", &LuaFunctionOf<&M::SyncPostProcessingProfile>);
    r.Function("RestorePostProcessingProfile", &LuaFunctionOf<&M::RestorePostProcessingProfile>);
    r.Var("Instance", &LuaGetter<&M::Instance>, &LuaSetter<&M::Instance>);
    r.Var("IsAsyc", &LuaGetter<&M::IsAsyc>, &LuaSetter<&M::IsAsyc>);
    r.Var("LoadFinishCallback", &LuaGetter<&M::LoadFinishCallback>, &LuaSetter<&SetLoadFinishCallback>);
    r.Var("PlayFinishCallback", &LuaGetter<&M::PlayFinishCallback>, &LuaSetter<&SetPlayFinishCallback>);
    r.Var("playerActor", &LuaGetter<&GetPlayerActor>, &LuaSetter<&SetPlayerActorField>);
    r.Var("IsLoading", &LuaGetter<&M::IsLoading>, &LuaSetter<&M::IsLoading>);
    r.EndClass();
}
