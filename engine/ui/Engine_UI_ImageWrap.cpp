/*
 * Registers Image with Lua as a class based on Graphic. The sprites and the fill amount go through
 * setter methods, which ignore unchanged values and mark the image dirty, while the fill origin,
 * direction and aspect flag are bound straight to their fields. The preferred sizes are computed,
 * so they have no setter.
 */
#include "engine/ui/Engine_UI_ImageWrap.h"

#include "engine/assets/Sprite.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/Image.h"

namespace Engine {

void Engine_UI_ImageWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Image, Graphic>("Image");
    r.Var("sprite", &LuaGetter<&Image::GetSprite>, &LuaSetter<&Image::SetSprite>);
    r.Var("overrideSprite", &LuaGetter<&Image::GetOverrideSprite>, &LuaSetter<&Image::SetOverrideSprite>);
    r.Var("fillAmount", &LuaGetter<&Image::FillAmount>, &LuaSetter<&Image::SetFillAmount>);
    r.Var("fillOrigin", &LuaGetter<&Image::fillOrigin>, &LuaSetter<&Image::fillOrigin>);
    r.Var("fillClockwise", &LuaGetter<&Image::fillClockwise>, &LuaSetter<&Image::fillClockwise>);
    r.Var("preserveAspect", &LuaGetter<&Image::preserveAspect>, &LuaSetter<&Image::preserveAspect>);
    r.Var("preferredWidth", &LuaGetter<&Image::PreferredWidth>, nullptr);
    r.Var("preferredHeight", &LuaGetter<&Image::PreferredHeight>, nullptr);
    r.EndClass();
}

} // namespace Engine
