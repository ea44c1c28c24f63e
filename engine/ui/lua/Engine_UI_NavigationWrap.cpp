/*
 * Publishes the Navigation value type and its Mode enumeration to Lua. The four directional
 * targets share one pair of accessor templates, which turn a stored Ref into a plain Selectable
 * pointer and back.
 */
#include "engine/ui/lua/Engine_UI_NavigationWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/widgets/Navigation.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

namespace {

// The member pointer is a template argument, so every direction gets its own function without a
// hand-written body.
template <Ref<Selectable> Navigation::*M> Selectable* GetTarget(Navigation* self) {
    return (self->*M).Get();
}
template <Ref<Selectable> Navigation::*M> void SetTarget(Navigation* self, Selectable* value) {
    self->*M = value;
}

// Binds getter and setter to the same member; TargetVar<&N::selectOnUp>, for instance, reads and
// writes selectOnUp.
template <Ref<Selectable> Navigation::*M> void TargetVar(LuaRegistrar& r, std::string_view name) {
    r.Var(name, &LuaGetter<&GetTarget<M>>, &LuaSetter<&SetTarget<M>>);
}

} // namespace

void Engine_UI_NavigationWrap::Register(LuaRegistrar& r) {
    using N = Navigation;
    r.BeginClass<N>("Navigation");
    r.Function("New", &LuaNew<N, LuaCtor<>>);
    r.Var("mode", &LuaGetter<&N::mode>, &LuaSetter<&N::mode>);
    TargetVar<&N::selectOnUp>(r, "selectOnUp");
    TargetVar<&N::selectOnDown>(r, "selectOnDown");
    TargetVar<&N::selectOnLeft>(r, "selectOnLeft");
    TargetVar<&N::selectOnRight>(r, "selectOnRight");
    r.EndClass();
    // Opened after EndClass under the class's own name, so that Mode is registered beneath
    // Navigation.
    r.BeginModule("Navigation");
    r.BeginEnum<N::Mode>("Mode");
    r.EnumValue("None", static_cast<int>(N::Mode::None));
    r.EnumValue("Horizontal", static_cast<int>(N::Mode::Horizontal));
    r.EnumValue("Vertical", static_cast<int>(N::Mode::Vertical));
    r.EnumValue("Automatic", static_cast<int>(N::Mode::Automatic));
    r.EnumValue("Explicit", static_cast<int>(N::Mode::Explicit));
    r.EndEnum();
    r.EndModule();
}

} // namespace Engine
