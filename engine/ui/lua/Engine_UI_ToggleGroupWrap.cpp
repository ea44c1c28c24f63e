/*
 * Publishes ToggleGroup to Lua as a class based on Behaviour. Two methods take an optional
 * trailing flag, which small free functions split into separate overloads for LuaOverloads.
 */
#include "engine/ui/lua/Engine_UI_ToggleGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace Engine {

namespace {

// A function pointer does not carry default arguments, so the short form needs its own wrapper; it
// leaves sendCallback to the default declared by ToggleGroup.
void SetAllTogglesOff(ToggleGroup* self) {
    self->SetAllTogglesOff();
}
void SetAllTogglesOffNotify(ToggleGroup* self, bool sendCallback) {
    self->SetAllTogglesOff(sendCallback);
}
void NotifyToggleOn(ToggleGroup* self, Toggle& toggle) {
    self->NotifyToggleOn(toggle);
}
void NotifyToggleOnNotify(ToggleGroup* self, Toggle& toggle, bool sendCallback) {
    self->NotifyToggleOn(toggle, sendCallback);
}

} // namespace

void Engine_UI_ToggleGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<ToggleGroup, Behaviour>("ToggleGroup");
    r.Function("AnyTogglesOn", &LuaFunctionOf<&ToggleGroup::AnyTogglesOn>);
    r.Function("ActiveToggles", &LuaFunctionOf<&ToggleGroup::ActiveToggles>);
    r.Function("RegisterToggle", &LuaFunctionOf<&ToggleGroup::RegisterToggle>);
    r.Function("UnregisterToggle", &LuaFunctionOf<&ToggleGroup::UnregisterToggle>);
    // Scripts see one name for both forms: SetAllTogglesOff can be called with or without the
    // flag.
    r.Function("SetAllTogglesOff", &LuaOverloads<&SetAllTogglesOff, &SetAllTogglesOffNotify>);
    r.Function("NotifyToggleOn", &LuaOverloads<&NotifyToggleOn, &NotifyToggleOnNotify>);
    r.Var("allowSwitchOff", &LuaGetter<&ToggleGroup::allowSwitchOff>,
          &LuaSetter<&ToggleGroup::allowSwitchOff>);
    r.EndClass();
}

} // namespace Engine
