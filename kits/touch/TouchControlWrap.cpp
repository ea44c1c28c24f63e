/*
 * Gives scripts the visibility flag; setting it goes through the virtual SetVisible, so a derived
 * control's override runs too.
 */
#include "kits/touch/TouchControlWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/touch/TouchControl.h"

void TouchControlWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<TouchControl, Behaviour>("TouchControl");
    r.Var("visible", &LuaGetter<&TouchControl::IsVisible>, &LuaSetter<&TouchControl::SetVisible>);
    r.EndClass();
}
