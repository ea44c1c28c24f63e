/*
 * Binds the loader factory to Lua, with adapters where a C++ signature does not suit scripts. The
 * load functions go through one template that hands back a base loader, and the callback adapters
 * deal with empty functions and with errors raised by script code. SceneFiles and UnusedLoaders
 * exist to select their own LuaType pushers, which build fresh Lua tables from the factory's data.
 * A script that changes such a table therefore changes only its copy, not the factory.
 */
#include "foundation/loaders/Quern_LoaderFactoryWrap.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/loaders/LoaderAnimClip.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderMaterial.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/LoaderScene.h"
#include "foundation/loaders/LoaderShader.h"
#include "foundation/loaders/LoaderTexture.h"
#include "foundation/loaders/Quern_LoaderBaseWrap.h"

namespace {

using Quern::LoaderBase;
using Quern::LoaderDelgate;
using Quern::LoaderFactory;
using Quern::LoaderMode;

// Scripts get every kind as a loader; the kinds without a binding of their own push as LoaderBase.
template <auto Op>
std::shared_ptr<LoaderBase> Load(std::string_view url, LoaderMode mode, LoaderDelgate callback) {
    // Whatever loader pointer Op returns is converted to the base here. With Op as a template
    // argument, each kind becomes a separate plain function that LuaFunctionOf can bind, all with
    // the same parameters.
    return Op(url, mode, std::move(callback));
}

// The factory takes a reference, so null has to be filtered out before the dereference; passing
// nil does nothing.
void RemoveFromPool(LoaderBase* loader) {
    if (loader != nullptr) {
        LoaderFactory::RemoveFromPool(*loader);
    }
}

void TraverseLocalFilesTxt(std::function<void(std::string_view)> delegateFunc) {
    // Without a function the traversal is not started at all. The lambda captures delegateFunc by
    // reference, so it may be called only until this adapter returns.
    if (delegateFunc) {
        LoaderFactory::TraverseLocalFilesTxt([&](const std::string& line) { delegateFunc(line); });
    }
}

// func(false) on a failure, func(true, text) otherwise; the function is released after its one call.
void LoadInfoByWebRequest(std::string_view url, Engine::LuaFunction func) {
    // The callback may outlive this call, so it owns the function rather than referring to the
    // parameter. std::function also needs a copyable callable; with the shared pointer, copies of
    // the lambda refer to one function, and releasing it once is enough.
    auto fn = std::make_shared<Engine::LuaFunction>(std::move(func));
    LoaderFactory::LoadInfoByWebRequest(url, [fn](bool ok, const std::string& text) {
        // An exception from the script function is logged here and does not reach the code that
        // made the request.
        try {
            if (!*fn) {
                return;
            }
            if (ok) {
                fn->Call(true, text);
            } else {
                // The text is dropped on a failure, so the script cannot read a reason from it.
                fn->Call(false);
            }
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
        // Placed after the catch so that it runs whether the call returned or threw. Only the
        // early return for an empty function skips it.
        fn->Release();
    });
}

// Scene files as a list of {Key = scene name, Value = path}.
struct SceneFiles {
    std::vector<std::pair<std::string, std::string>> items;
};
SceneFiles GetSceneFile() {
    return {LoaderFactory::GetSceneFile()};
}

// The unused table as {[loader] = release time}.
struct UnusedLoaders {
    // Points at the factory's live map, so it must be pushed before the map changes or the factory
    // goes away.
    const std::map<std::shared_ptr<LoaderBase>, float>* table;
};
UnusedLoaders UnUsesLoaders(LoaderFactory* self) {
    return {&self->UnUsesLoaders};
}

} // namespace

namespace Engine {

template <> struct LuaType<SceneFiles> {
    static void Push(lua_State* L, const SceneFiles& files) {
        lua_createtable(L, static_cast<int>(files.items.size()), 0);
        int i = 0;
        for (const auto& [name, path] : files.items) {
            lua_createtable(L, 0, 2);
            LuaPush(L, name);
            lua_setfield(L, -2, "Key");
            LuaPush(L, path);
            lua_setfield(L, -2, "Value");
            // Lua lists start at 1, hence the increment before use. Files (a, p1) and (b, p2) give
            // t[1] = {Key = a, Value = p1} and t[2] = {Key = b, Value = p2}. The call also pops
            // the finished row, leaving the list on top.
            lua_rawseti(L, -2, ++i);
        }
    }
};

template <> struct LuaType<UnusedLoaders> {
    static void Push(lua_State* L, const UnusedLoaders& unused) {
        // Sized for the hash part, since the keys are loader objects and not positions.
        lua_createtable(L, 0, static_cast<int>(unused.table->size()));
        for (const auto& [loader, time] : *unused.table) {
            LuaPushPlain<LoaderBase>(L, loader);
            lua_pushnumber(L, time);
            // Key and value lie above the table, which puts it at -3; both are popped, so the next
            // pass starts from the same stack.
            lua_rawset(L, -3);
        }
    }
};

} // namespace Engine

void Quern_LoaderFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<LoaderFactory>("LoaderFactory");
    r.Function("New", &LuaNew<LoaderFactory, LuaCtor<>>);
    r.Function("SetForceSyncLoad", &LuaFunctionOf<&LoaderFactory::SetForceSyncLoad>);
    r.Function("SetBundleForceSyncLoad", &LuaFunctionOf<&LoaderFactory::SetBundleForceSyncLoad>);
    r.Function("Update", &LuaFunctionOf<&LoaderFactory::Update>);
    r.Function("RefreshMaterialsShaders", &LuaFunctionOf<&LoaderFactory::RefreshMaterialsShaders>);
    r.Function("UnloadSceneAsync", &LuaFunctionOf<&LoaderFactory::UnloadSceneAsync>);
    r.Function("LoadingStart", &LuaFunctionOf<&LoaderFactory::LoadingStart>);
    r.Function("SetActiveScene", &LuaFunctionOf<&LoaderFactory::SetActiveScene>);
    r.Function("GetSceneLoadRate", &LuaFunctionOf<&LoaderFactory::GetSceneLoadRate>);
    r.Function("LoadInfoByWebRequest", &LuaFunctionOf<&LoadInfoByWebRequest>);
    // This and the other kinds below bind the Load template, so scripts pass url, mode and
    // callback to each of them in the same order.
    r.Function("LoadBytes", &LuaFunctionOf<&Load<&LoaderFactory::LoadBytes>>);
    r.Function("LoadAsset", &LuaFunctionOf<&Load<&LoaderFactory::LoadAsset>>);
    r.Function("LoadFile", &LuaFunctionOf<&Load<&LoaderFactory::LoadFile>>);
    r.Function("LoadObject", &LuaFunctionOf<&Load<&LoaderFactory::LoadObject>>);
    r.Function("LoadScene", &LuaFunctionOf<&Load<&LoaderFactory::LoadScene>>);
    r.Function("LoadShader", &LuaFunctionOf<&Load<&LoaderFactory::LoadShader>>);
    r.Function("LoadTexture", &LuaFunctionOf<&Load<&LoaderFactory::LoadTexture>>);
    r.Function("LoadMaterial", &LuaFunctionOf<&Load<&LoaderFactory::LoadMaterial>>);
    r.Function("LoadSprite", &LuaFunctionOf<&Load<&LoaderFactory::LoadSprite>>);
    r.Function("LoadAudio", &LuaFunctionOf<&Load<&LoaderFactory::LoadAudio>>);
    r.Function("LoadFont", &LuaFunctionOf<&Load<&LoaderFactory::LoadFont>>);
    r.Function("LoadAtlas", &LuaFunctionOf<&Load<&LoaderFactory::LoadAtlas>>);
    r.Function("LoadAnimClip", &LuaFunctionOf<&Load<&LoaderFactory::LoadAnimClip>>);
    r.Function("RemoveFromPool", &LuaFunctionOf<&RemoveFromPool>);
    r.Function("ReleaseLoader", &LuaFunctionOf<&LoaderFactory::ReleaseLoader>);
    r.Function("CacheReleaseLoader", &LuaFunctionOf<&LoaderFactory::CacheReleaseLoader>);
    r.Function("DoGarbageCollect", &LuaFunctionOf<&LoaderFactory::DoGarbageCollect>);
    r.Function("TraverseLocalFilesTxt", &LuaFunctionOf<&TraverseLocalFilesTxt>);
    r.Function("GetSceneFile", &LuaFunctionOf<&GetSceneFile>);
    r.Var("IsLoadAssetBundle", &LuaGetter<&LoaderFactory::IsLoadAssetBundle>,
          &LuaSetter<&LoaderFactory::IsLoadAssetBundle>);
    r.Var("ScenePath", &LuaGetter<&LoaderFactory::ScenePath>, &LuaSetter<&LoaderFactory::ScenePath>);
    r.Var("UnUsesLoaders", &LuaGetter<&UnUsesLoaders>, nullptr);
    r.Var("Instance", &LuaGetter<&LoaderFactory::SharedInstance>, nullptr);
    r.Var("GcIntervalTime", &LuaGetter<&LoaderFactory::GcIntervalTime>, nullptr);
    r.Var("LastGcTime", &LuaGetter<&LoaderFactory::LastGcTime>, &LuaSetter<&LoaderFactory::SetLastGcTime>);
    r.EndClass();
}
