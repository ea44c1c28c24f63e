/*
 * Publishes GraphicRaycaster to scripts as a Behaviour with a single field, bound by name.
 */
#include "engine/ui/lua/Engine_UI_GraphicRaycasterWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace Engine {

void Engine_UI_GraphicRaycasterWrap::Register(LuaRegistrar& r) {
    r.BeginClass<GraphicRaycaster, Behaviour>("GraphicRaycaster");
    r.Field("ignoreReversedGraphics");
    r.EndClass();
}

} // namespace Engine
