/*
 * Exposes the chunk loader to Lua as a class derived from Behaviour, binding each listed name to
 * the C++ member of the same name. Scripts normally fetch the loader, then set a follow target and
 * poll the preloading ratio.
 */
#include "world/DynamicWorld/BrixFramework_DynamicWorld_DynamicLoaderWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/DynamicWorld/DynamicLoader.h"

void BrixFramework_DynamicWorld_DynamicLoaderWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::DynamicWorld::DynamicLoader;
    r.BeginClass<DynamicLoader, Engine::Behaviour>("DynamicLoader");
    r.Function("SetChunkSize", &LuaFunctionOf<&DynamicLoader::SetChunkSize>);
    r.Function("GetDynamicLoader", &LuaFunctionOf<&DynamicLoader::GetDynamicLoader>);
    r.Function("StopDynamicLoader", &LuaFunctionOf<&DynamicLoader::StopDynamicLoader>);
    r.Function("DestroyDynamicLoader", &LuaFunctionOf<&DynamicLoader::DestroyDynamicLoader>);
    r.Function("PreLoad", &LuaFunctionOf<&DynamicLoader::PreLoad>);
    r.Function("getPreloadingRatio", &LuaFunctionOf<&DynamicLoader::getPreloadingRatio>);
    r.Function("SetFollowTarget", &LuaFunctionOf<&DynamicLoader::SetFollowTarget>);
    r.Function("ReleaseAllChunks", &LuaFunctionOf<&DynamicLoader::ReleaseAllChunks>);
    // The variable is a static member, so a script's write changes the target count for the next
    // PreLoad, not one already under way.
    r.Var("PreLoadingChunkNumTarget", &LuaGetter<&DynamicLoader::PreLoadingChunkNumTarget>,
          &LuaSetter<&DynamicLoader::PreLoadingChunkNumTarget>);
    r.EndClass();
}
