/*
 * Publishes RecolorHelper to scripts as a class with no base, with a constructor and three
 * functions.
 */
#include "entity/BrixFramework_RecolorHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/RecolorHelper.h"

void BrixFramework_RecolorHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::RecolorHelper;
    r.BeginClass<RecolorHelper>("RecolorHelper");
    // The empty LuaCtor list stands for the constructor without arguments; no component is
    // involved, so LuaNewComponent plays no part.
    r.Function("New", &LuaNew<RecolorHelper, LuaCtor<>>);
    r.Function("ApplyRecoloration", &LuaFunctionOf<&RecolorHelper::ApplyRecoloration>);
    r.Function("RemoveRecoloration", &LuaFunctionOf<&RecolorHelper::RemoveRecoloration>);
    r.Function("GetConfigTintColor", &LuaFunctionOf<&RecolorHelper::GetConfigTintColor>);
    r.EndClass();
}
