/*
 * Describes WebResourcesHelper to the Lua registrar, mostly by binding its members directly. The
 * texture file calls go through local functions with one fixed signature. The loader table is
 * exposed as a property that is copied out on reading and merged back on writing, so that changes
 * pass through the helper's own add and release calls.
 */
#include "foundation/web/BrixFramework_WebResourcesHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/web/WebLoader.h"
#include "foundation/web/WebResourcesHelper.h"

#include <map>
#include <memory>
#include <string>

namespace {

using BrixFramework::WebResourcesHelper;

bool SaveTextureInFile(std::string filePath, Engine::Texture2D* texture) {
    return WebResourcesHelper::SaveTextureInFile(filePath, texture);
}
Engine::Texture2D* LoadLocalTextureByFile(std::string filePath) {
    return WebResourcesHelper::LoadLocalTextureByFile(filePath);
}

using LoaderTable = std::map<std::string, std::shared_ptr<BrixFramework::WebLoader>>;

// Builds a fresh map on each call, so editing it changes nothing in the helper until it is
// assigned back. shared_from_this makes the map a co-owner, which keeps its loaders alive even
// after the helper lets them go.
LoaderTable LoadersDict() {
    LoaderTable table;
    for (const std::string& key : WebResourcesHelper::LoaderKeys()) {
        table.emplace(key, WebResourcesHelper::FindLoader(key)->shared_from_this());
    }
    return table;
}

// Entries kept with the same loader stay as they are; the others leave (released) and the new ones are
// added in key order.
void SetLoadersDict(LoaderTable table) {
    // With a:L1 and b:L2 held and a:L1, b:L3, c:L4 assigned, this loop keeps a and releases b; the
    // next one adds b:L3 and c:L4.
    for (const std::string& key : WebResourcesHelper::LoaderKeys()) {
        auto it = table.find(key);
        if (it != table.end() && it->second.get() == WebResourcesHelper::FindLoader(key)) {
            // Erasing a kept entry leaves in the table just what the second loop has to add.
            table.erase(it);
        } else {
            // Releasing comes before any adding, so the old loader is let go before its
            // replacement arrives under the same key.
            WebResourcesHelper::ReleaseLoader(key);
        }
    }
    for (auto& [key, loader] : table) {
        // A null entry adds nothing, and the loop above has already released a loader held under
        // its key, so assigning null removes it.
        if (loader != nullptr) {
            WebResourcesHelper::_addLoader(key, std::move(loader));
        }
    }
}

} // namespace

void BrixFramework_WebResourcesHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using H = WebResourcesHelper;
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
    // Bound to the local functions above, which fix the parameter types that scripts must supply.
    r.Function("SaveTextureInFile", &LuaFunctionOf<&SaveTextureInFile>);
    r.Function("LoadLocalTextureByFile", &LuaFunctionOf<&LoadLocalTextureByFile>);
    r.Function("LoadLocalTextureByRoutine", &LuaFunctionOf<&H::LoadLocalTextureByRoutine>);
    r.Var("CacheValid", &LuaGetter<&H::CacheValid>, &LuaSetter<&H::CacheValid>);
    r.Var("retry", &LuaGetter<&H::retry>, &LuaSetter<&H::retry>);
    r.Var("timeOut", &LuaGetter<&H::timeOut>, &LuaSetter<&H::timeOut>);
    r.Var("baseFolder", &LuaGetter<&H::baseFolder>, &LuaSetter<&H::baseFolder>);
    // Assigning replaces the whole set: held keys absent from the new map are released.
    r.Var("loadersDict", &LuaGetter<&LoadersDict>, &LuaSetter<&SetLoadersDict>);
    r.Var("maxLoaderCount", &LuaGetter<&H::maxLoaderCount>, &LuaSetter<&H::maxLoaderCount>);
    r.EndClass();
}
