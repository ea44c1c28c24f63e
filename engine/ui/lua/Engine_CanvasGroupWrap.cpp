/*
 * Publishes CanvasGroup to scripts as a Behaviour whose four fields are bound by name alone,
 * without accessors given here.
 */
#include "engine/ui/lua/Engine_CanvasGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Engine {

void Engine_CanvasGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<CanvasGroup, Behaviour>("CanvasGroup");
    r.Field("alpha");
    r.Field("interactable");
    r.Field("blocksRaycasts");
    r.Field("ignoreParentGroups");
    r.EndClass();
}

} // namespace Engine
