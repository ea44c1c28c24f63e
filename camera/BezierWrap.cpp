/*
 * Registers the two Bezier evaluators with Lua as functions of a static library, so scripts need
 * no object to call them.
 */
#include "camera/BezierWrap.h"

#include "camera/Bezier.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

void BezierWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::Bezier;
    r.BeginStaticLib("Bezier");
    r.Function("GetPoint", &LuaFunctionOf<&Bezier::GetPoint>);
    r.Function("GetFirstDerivative", &LuaFunctionOf<&Bezier::GetFirstDerivative>);
    r.EndStaticLib();
}
