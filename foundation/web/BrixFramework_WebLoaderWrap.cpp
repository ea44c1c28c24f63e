/*
 * Describes WebLoader to the Lua registrar: a constructor, its methods and its fields, all
 * declared between BeginClass and EndClass. Most entries bind a member directly, while the texture
 * goes through two small functions that convert between the field and a raw pointer. The quoted
 * names are what scripts use, so renaming one breaks the scripts that mention it.
 */
#include "foundation/web/BrixFramework_WebLoaderWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/web/WebLoader.h"

namespace {

using BrixFramework::WebLoader;

// Unwraps the field, since the binding deals in plain Texture2D pointers.
Engine::Texture2D* TextureOf(WebLoader* self) {
    return self->texture.Get();
}
void SetTexture(WebLoader* self, Engine::Texture2D* texture) {
    self->texture = texture;
}

} // namespace

void BrixFramework_WebLoaderWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<WebLoader>("WebLoader");
    // Scripts construct a loader from two strings.
    r.Function("New", &LuaNew<WebLoader, LuaCtor<std::string, std::string>>);
    r.Function("AddFinishCallback", &LuaFunctionOf<&WebLoader::AddFinishCallback>);
    r.Function("AddHostCallback", &LuaFunctionOf<&WebLoader::AddHostCallback>);
    r.Function("ClearAllCallback", &LuaFunctionOf<&WebLoader::ClearAllCallback>);
    r.Function("StartLoad", &LuaFunctionOf<&WebLoader::StartLoad>);
    r.Function("GetResult", &LuaFunctionOf<&WebLoader::GetResult>);
    r.Function("GetLoaderState", &LuaFunctionOf<&WebLoader::GetLoaderState>);
    r.Function("Release", &LuaFunctionOf<&WebLoader::Release>);
    // Each field has a getter and a setter, so scripts may assign them as well as read them.
    r.Var("resKey", &LuaGetter<&WebLoader::resKey>, &LuaSetter<&WebLoader::resKey>);
    r.Var("url", &LuaGetter<&WebLoader::url>, &LuaSetter<&WebLoader::url>);
    r.Var("state", &LuaGetter<&WebLoader::state>, &LuaSetter<&WebLoader::state>);
    r.Var("texture", &LuaGetter<&TextureOf>, &LuaSetter<&SetTexture>);
    r.Var("callbackList", &LuaGetter<&WebLoader::callbackList>, &LuaSetter<&WebLoader::callbackList>);
    r.Var("hostCallback", &LuaGetter<&WebLoader::hostCallback>, &LuaSetter<&WebLoader::hostCallback>);
    r.Var("errMsg", &LuaGetter<&WebLoader::errMsg>, &LuaSetter<&WebLoader::errMsg>);
    r.Var("disposed", &LuaGetter<&WebLoader::disposed>, &LuaSetter<&WebLoader::disposed>);
    r.Var("lastUseStamp", &LuaGetter<&WebLoader::lastUseStamp>, &LuaSetter<&WebLoader::lastUseStamp>);
    r.EndClass();
}
