/*
 * Publishes HorizontalLayoutGroup to scripts with no members of its own; the registration names
 * its base class.
 */
#include "engine/ui/lua/Engine_UI_HorizontalLayoutGroupWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"

namespace Engine {

void Engine_UI_HorizontalLayoutGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup");
    r.EndClass();
}

} // namespace Engine
