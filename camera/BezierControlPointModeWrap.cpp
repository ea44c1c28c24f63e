/*
 * Exposes the three handle modes to Lua as an enum, taking the numbers from the C++ enum so that
 * both sides agree.
 */
#include "camera/BezierControlPointModeWrap.h"

#include "camera/BezierControlPointMode.h"
#include "engine/script/LuaRegistrar.h"

void BezierControlPointModeWrap::Register(Engine::LuaRegistrar& r) {
    using M = BrixFramework::BezierControlPointMode;
    r.BeginEnum<M>("BezierControlPointMode");
    r.EnumValue("Free", static_cast<int>(M::Free));
    r.EnumValue("Aligned", static_cast<int>(M::Aligned));
    r.EnumValue("Mirrored", static_cast<int>(M::Mirrored));
    r.EndEnum();
}
