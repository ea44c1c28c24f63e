/*
 * Registers UISprite with Lua under the name Sprite, with Object as its base and its properties
 * given getters but no setters.
 */
#include "engine/ui/Engine_SpriteWrap.h"

#include "engine/assets/Texture2D.h"
#include "engine/render/Engine_RectWrap.h"
#include "engine/render/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/UISprite.h"

namespace Engine {

namespace {

// The member is a holder, so it is unwrapped to a plain pointer for the getter.
Texture2D* GetTexture(UISprite* self) {
    return self->texture.Get();
}

} // namespace

void Engine_SpriteWrap::Register(LuaRegistrar& r) {
    r.BeginClass<UISprite, Object>("Sprite");
    r.Var("texture", &LuaGetter<&GetTexture>, nullptr);
    r.Var("rect", &LuaGetter<&UISprite::rect>, nullptr);
    r.Var("pivot", &LuaGetter<&UISprite::pivot>, nullptr);
    r.Var("pixelsPerUnit", &LuaGetter<&UISprite::pixelsPerUnit>, nullptr);
    r.EndClass();
}

} // namespace Engine
