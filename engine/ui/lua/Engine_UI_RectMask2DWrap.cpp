/*
 * Publishes RectMask2D to Lua under Behaviour, adding no members of its own.
 */
#include "engine/ui/lua/Engine_UI_RectMask2DWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectMask2D.h"

namespace Engine {

void Engine_UI_RectMask2DWrap::Register(LuaRegistrar& r) {
    r.BeginClass<RectMask2D, Behaviour>("RectMask2D");
    r.EndClass();
}

} // namespace Engine
