/*
 * Publishes RawImage to Lua as a class based on Graphic; its texture and uvRect are registered by
 * name, without explicit accessors.
 */
#include "engine/ui/lua/Engine_UI_RawImageWrap.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/lua/Engine_RectWrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/widgets/RawImage.h"

namespace Engine {

void Engine_UI_RawImageWrap::Register(LuaRegistrar& r) {
    r.BeginClass<RawImage, Graphic>("RawImage");
    r.Field("texture");
    r.Field("uvRect");
    r.EndClass();
}

} // namespace Engine
