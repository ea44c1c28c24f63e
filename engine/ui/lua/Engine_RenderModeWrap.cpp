/*
 * Publishes RenderMode to scripts. The numbers are cast from the C++ enumerators, so they follow
 * the enum, but a new mode needs its own line.
 */
#include "engine/ui/lua/Engine_RenderModeWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Canvas.h"

namespace Engine {

void Engine_RenderModeWrap::Register(LuaRegistrar& r) {
    r.BeginEnum<RenderMode>("RenderMode");
    r.EnumValue("ScreenSpaceOverlay", static_cast<int>(RenderMode::ScreenSpaceOverlay));
    r.EnumValue("ScreenSpaceCamera", static_cast<int>(RenderMode::ScreenSpaceCamera));
    r.EnumValue("WorldSpace", static_cast<int>(RenderMode::WorldSpace));
    r.EndEnum();
}

} // namespace Engine
