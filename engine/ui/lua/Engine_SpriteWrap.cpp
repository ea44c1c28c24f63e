/*
 * Publishes Sprite to scripts as an Object whose four properties have no setters here.
 */
#include "engine/ui/lua/Engine_SpriteWrap.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/lua/Engine_RectWrap.h"
#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// Resolves the texture handle on each read.
Texture2D* GetTexture(Sprite* self) {
    return self->texture.Get();
}

// The four stored numbers go into the Rect in their stored order.
Rect GetRect(Sprite* self) {
    return {self->rect[0], self->rect[1], self->rect[2], self->rect[3]};
}

// Builds a new Vector2 on each read, so editing it leaves the sprite's pivot unchanged.
Vector2 GetPivot(Sprite* self) {
    return {self->pivot[0], self->pivot[1]};
}

} // namespace

void Engine_SpriteWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Sprite, Object>("Sprite");
    r.Var("texture", &LuaGetter<&GetTexture>, nullptr);
    r.Var("rect", &LuaGetter<&GetRect>, nullptr);
    r.Var("pivot", &LuaGetter<&GetPivot>, nullptr);
    r.Var("pixelsPerUnit", &LuaGetter<&Sprite::pixelsPerUnit>, nullptr);
    r.EndClass();
}

} // namespace Engine
