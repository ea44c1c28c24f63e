/*
 * Publishes the web texture helper to Lua: loading, caching, loader control and its settings.
 * Register opens the class, adds functions and variables under the names scripts use, and closes
 * it. Most entries bind the helper's members directly, while two file functions pass through local
 * forwarders defined first.
 */
#include "foundation/BrixFramework_WebResourcesHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/WebLoader.h"
#include "foundation/WebResourcesHelper.h"

namespace {

using BrixFramework::WebResourcesHelper;

// Takes the path as its own string, which stays alive until the helper returns. The result is
// passed back unchanged.
bool SaveTextureInFile(std::string filePath, Engine::Texture2D* texture) {
    return WebResourcesHelper::SaveTextureInFile(filePath, texture);
}
Engine::Texture2D* LoadLocalTextureByFile(std::string filePath) {
    return WebResourcesHelper::LoadLocalTextureByFile(filePath);
}

} // namespace

void BrixFramework_WebResourcesHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using H = WebResourcesHelper;
    // The entries that follow belong to this class until EndClass, so new bindings go between the
    // two calls.
    r.BeginClass<H>("WebResourcesHelper");
    r.Function("New", &LuaNew<H, LuaCtor<>>);
    r.Function("setCacheValid", &LuaFunctionOf<&H::setCacheValid>);
    r.Function("setLocalCacheFolder", &LuaFunctionOf<&H::setLocalCacheFolder>);
    r.Function("setWebParams", &LuaFunctionOf<&H::setWebParams>);
    r.Function("LoadTexture", &LuaFunctionOf<&H::LoadTexture>);
    r.Function("LoadTextureFromWeb", &LuaFunctionOf<&H::LoadTextureFromWeb>);
    r.Function("ForceLoadFromWeb", &LuaFunctionOf<&H::ForceLoadFromWeb>);
    r.Function("LoadTextureFromCache", &LuaFunctionOf<&H::LoadTextureFromCache>);
    r.Function("FileExistInCache", &LuaFunctionOf<&H::FileExistInCache>);
    r.Function("DeleteCache", &LuaFunctionOf<&H::DeleteCache>);
    r.Function("ClearCache", &LuaFunctionOf<&H::ClearCache>);
    r.Function("_addLoader", &LuaFunctionOf<&H::_addLoader>);
    r.Function("ReleaseLoader", &LuaFunctionOf<&H::ReleaseLoader>);
    r.Function("ReleaseAllLoaders", &LuaFunctionOf<&H::ReleaseAllLoaders>);
    // The unqualified name picks the forwarder above, not the helper's member; the same holds for
    // the next entry.
    r.Function("SaveTextureInFile", &LuaFunctionOf<&SaveTextureInFile>);
    r.Function("LoadLocalTextureByFile", &LuaFunctionOf<&LoadLocalTextureByFile>);
    r.Function("LoadLocalTextureByRoutine", &LuaFunctionOf<&H::LoadLocalTextureByRoutine>);
    // These five variables have a setter as well as a getter, so scripts can change the helper's
    // settings directly, without going through its functions.
    r.Var("CacheValid", &LuaGetter<&H::CacheValid>, &LuaSetter<&H::CacheValid>);
    r.Var("retry", &LuaGetter<&H::retry>, &LuaSetter<&H::retry>);
    r.Var("timeOut", &LuaGetter<&H::timeOut>, &LuaSetter<&H::timeOut>);
    r.Var("baseFolder", &LuaGetter<&H::baseFolder>, &LuaSetter<&H::baseFolder>);
    r.Var("maxLoaderCount", &LuaGetter<&H::maxLoaderCount>, &LuaSetter<&H::maxLoaderCount>);
    r.EndClass();
}
