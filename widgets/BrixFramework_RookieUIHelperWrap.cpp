/*
 * Binds six RookieUIHelper methods for scripts, with Behaviour as the base class, then opens and
 * closes a separate static library without adding entries to it.
 */
#include "widgets/BrixFramework_RookieUIHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "widgets/RookieUIHelper.h"

void BrixFramework_RookieUIHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::RookieUIHelper;
    r.BeginClass<RookieUIHelper, Behaviour>("RookieUIHelper");
    // The strings are the names scripts use, so a method renamed in C++ must keep its string for
    // existing scripts to work.
    r.Function("BindLuaObj", &LuaFunctionOf<&RookieUIHelper::BindLuaObj>);
    r.Function("HookModal", &LuaFunctionOf<&RookieUIHelper::HookModal>);
    r.Function("HookWidget", &LuaFunctionOf<&RookieUIHelper::HookWidget>);
    r.Function("setPointerAlignment", &LuaFunctionOf<&RookieUIHelper::setPointerAlignment>);
    r.Function("setTipAlignment", &LuaFunctionOf<&RookieUIHelper::setTipAlignment>);
    r.Function("CancelHooking", &LuaFunctionOf<&RookieUIHelper::CancelHooking>);
    r.EndClass();
    r.BeginStaticLib("RookieHelper");
    r.EndStaticLib();
}
