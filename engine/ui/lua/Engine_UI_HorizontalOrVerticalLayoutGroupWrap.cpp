#include "engine/ui/lua/Engine_UI_HorizontalOrVerticalLayoutGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

void Engine_UI_HorizontalOrVerticalLayoutGroupWrap::Register(LuaRegistrar& r) {
    using G = HorizontalOrVerticalLayoutGroup;
    r.BeginClass<G, LayoutGroup>("HorizontalOrVerticalLayoutGroup");
    r.Var("spacing", &LuaGetter<&G::spacing>, &LuaSetter<&G::spacing>);
    r.Var("childForceExpandWidth", &LuaGetter<&G::childForceExpandWidth>,
          &LuaSetter<&G::childForceExpandWidth>);
    r.Var("childForceExpandHeight", &LuaGetter<&G::childForceExpandHeight>,
          &LuaSetter<&G::childForceExpandHeight>);
    r.Var("childControlWidth", &LuaGetter<&G::childControlWidth>, &LuaSetter<&G::childControlWidth>);
    r.Var("childControlHeight", &LuaGetter<&G::childControlHeight>, &LuaSetter<&G::childControlHeight>);
    r.EndClass();
}

} // namespace Engine
