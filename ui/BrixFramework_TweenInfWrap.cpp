/*
 * Exposes five tween functions to scripts as the class TweenInf, based on Behaviour. Each keeps
 * its C++ name, and the binding takes its signature from the function pointer given as template
 * argument.
 */
#include "ui/BrixFramework_TweenInfWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/TweenInf.h"

void BrixFramework_TweenInfWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::TweenInf;
    r.BeginClass<TweenInf, Behaviour>("TweenInf");
    r.Function("Rotate", &LuaFunctionOf<&TweenInf::Rotate>);
    r.Function("MoveToX", &LuaFunctionOf<&TweenInf::MoveToX>);
    r.Function("MoveToXSetActive", &LuaFunctionOf<&TweenInf::MoveToXSetActive>);
    r.Function("Scale", &LuaFunctionOf<&TweenInf::Scale>);
    r.Function("UIMoveToX", &LuaFunctionOf<&TweenInf::UIMoveToX>);
    r.EndClass();
}
