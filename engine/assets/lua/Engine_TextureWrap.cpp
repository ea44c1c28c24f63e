/*
 * Registers Texture with the scripts as a class derived from Object, which Texture2D in turn names
 * as its base. Width and height have no setter, while filterMode, wrapMode and anisoLevel can be
 * read and set.
 */
#include "engine/assets/lua/Engine_TextureWrap.h"

#include "engine/assets/Texture.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_TextureWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Texture, Object>("Texture");
    r.Var("width", &LuaGetter<&Texture::Width>, nullptr);
    r.Var("height", &LuaGetter<&Texture::Height>, nullptr);
    r.Var("filterMode", &LuaGetter<&Texture::filterMode>, &LuaSetter<&Texture::filterMode>);
    r.Var("wrapMode", &LuaGetter<&Texture::wrapMode>, &LuaSetter<&Texture::wrapMode>);
    r.Var("anisoLevel", &LuaGetter<&Texture::anisoLevel>, &LuaSetter<&Texture::anisoLevel>);
    r.EndClass();
}

} // namespace Engine
