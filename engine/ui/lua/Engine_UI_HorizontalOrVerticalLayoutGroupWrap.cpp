/*
 * Publishes the shared base of the row and column groups to scripts, so its spacing, force-expand
 * and size-control fields are registered once here instead of in each group.
 */
#include "engine/ui/lua/Engine_UI_HorizontalOrVerticalLayoutGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

void Engine_UI_HorizontalOrVerticalLayoutGroupWrap::Register(LuaRegistrar& r) {
    using G = HorizontalOrVerticalLayoutGroup;
    r.BeginClass<G, LayoutGroup>("HorizontalOrVerticalLayoutGroup");
    r.Field("spacing");
    r.Field("childForceExpandWidth");
    r.Field("childForceExpandHeight");
    r.Field("childControlWidth");
    r.Field("childControlHeight");
    r.EndClass();
}

} // namespace Engine
