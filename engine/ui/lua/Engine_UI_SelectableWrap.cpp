/*
 * Publishes Selectable and its Transition enumeration to Lua. Navigation needs its own accessors
 * because it is handed to scripts as a shared copy and not as a reference into the widget.
 */
#include "engine/ui/lua/Engine_UI_SelectableWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/widgets/Selectable.h"

#include <memory>

namespace Engine {

namespace {

// Navigation is a value: reading gives a copy, which takes effect when assigned back.
std::shared_ptr<Navigation> GetNavigation(Selectable* self) {
    // The copy has its own lifetime, so a script may keep it after the widget is gone.
    return std::make_shared<Navigation>(self->navigation);
}
// Copies the contents out of the pointer, so later edits to the script's object do not reach the
// widget. A null value resets navigation to a default-constructed one.
void SetNavigation(Selectable* self, std::shared_ptr<Navigation> value) {
    self->navigation = value ? *value : Navigation{};
}

} // namespace

void Engine_UI_SelectableWrap::Register(LuaRegistrar& r) {
    using S = Selectable;
    r.BeginClass<S, Behaviour>("Selectable");
    r.Function("IsInteractable", &LuaFunctionOf<&S::IsInteractable>);
    r.Function("Select", &LuaFunctionOf<&S::Select>);
    r.Function("FindSelectableOnLeft", &LuaFunctionOf<&S::FindSelectableOnLeft>);
    r.Function("FindSelectableOnRight", &LuaFunctionOf<&S::FindSelectableOnRight>);
    r.Function("FindSelectableOnUp", &LuaFunctionOf<&S::FindSelectableOnUp>);
    r.Function("FindSelectableOnDown", &LuaFunctionOf<&S::FindSelectableOnDown>);
    r.Field("interactable");
    r.Field("transition");
    r.Var("navigation", &LuaGetter<&GetNavigation>, &LuaSetter<&SetNavigation>);
    r.Field("targetGraphic");
    r.EndClass();
    // The enumeration lives in a module named like the class, opened once the class is closed. The
    // values are cast because a scoped enum does not convert to int implicitly.
    r.BeginModule("Selectable");
    r.BeginEnum<S::Transition>("Transition");
    r.EnumValue("None", static_cast<int>(S::Transition::None));
    r.EnumValue("ColorTint", static_cast<int>(S::Transition::ColorTint));
    r.EnumValue("SpriteSwap", static_cast<int>(S::Transition::SpriteSwap));
    r.EnumValue("Animation", static_cast<int>(S::Transition::Animation));
    r.EndEnum();
    r.EndModule();
}

} // namespace Engine
