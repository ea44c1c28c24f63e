#include "engine/ui/lua/Engine_CanvasGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Engine {

void Engine_CanvasGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<CanvasGroup, Behaviour>("CanvasGroup");
    r.Var("alpha", &LuaGetter<&CanvasGroup::alpha>, &LuaSetter<&CanvasGroup::alpha>);
    r.Var("interactable", &LuaGetter<&CanvasGroup::interactable>, &LuaSetter<&CanvasGroup::interactable>);
    r.Var("blocksRaycasts", &LuaGetter<&CanvasGroup::blocksRaycasts>,
          &LuaSetter<&CanvasGroup::blocksRaycasts>);
    r.Var("ignoreParentGroups", &LuaGetter<&CanvasGroup::ignoreParentGroups>,
          &LuaSetter<&CanvasGroup::ignoreParentGroups>);
    r.EndClass();
}

} // namespace Engine
