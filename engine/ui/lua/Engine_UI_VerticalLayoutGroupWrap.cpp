/*
 * Publishes VerticalLayoutGroup to Lua under HorizontalOrVerticalLayoutGroup; it registers no
 * members of its own.
 */
#include "engine/ui/lua/Engine_UI_VerticalLayoutGroupWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace Engine {

void Engine_UI_VerticalLayoutGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup");
    r.EndClass();
}

} // namespace Engine
