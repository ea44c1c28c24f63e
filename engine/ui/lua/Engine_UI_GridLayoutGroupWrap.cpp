/*
 * Publishes GridLayoutGroup to scripts on top of LayoutGroup, adding the cell size, spacing and
 * constraint count as fields bound by name.
 */
#include "engine/ui/lua/Engine_UI_GridLayoutGroupWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/GridLayoutGroup.h"

namespace Engine {

void Engine_UI_GridLayoutGroupWrap::Register(LuaRegistrar& r) {
    using G = GridLayoutGroup;
    r.BeginClass<G, LayoutGroup>("GridLayoutGroup");
    r.Field("cellSize");
    r.Field("spacing");
    r.Field("constraintCount");
    r.EndClass();
}

} // namespace Engine
