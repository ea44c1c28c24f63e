/*
 * Registers Selectable with Lua as a class based on Behaviour. Interactability goes through the
 * component's own methods, while the target graphic needs the two helpers here, which convert
 * between the held reference and the plain pointer that the binding passes.
 */
#include "engine/ui/Engine_UI_SelectableWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {

Graphic* GetTargetGraphic(Selectable* self) {
    return self->targetGraphic.Get();
}
void SetTargetGraphic(Selectable* self, Graphic* graphic) {
    self->targetGraphic = graphic;
}

} // namespace

void Engine_UI_SelectableWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Selectable, Behaviour>("Selectable");
    r.Function("IsInteractable", &LuaFunctionOf<&Selectable::IsInteractable>);
    r.Function("Select", &LuaFunctionOf<&Selectable::Select>);
    r.Var("interactable", &LuaGetter<&Selectable::Interactable>, &LuaSetter<&Selectable::SetInteractable>);
    r.Var("targetGraphic", &LuaGetter<&GetTargetGraphic>, &LuaSetter<&SetTargetGraphic>);
    r.EndClass();
}

} // namespace Engine
