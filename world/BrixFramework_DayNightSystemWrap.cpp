/*
 * Publishes the day-night system to Lua as class DayNightSystem, with Behaviour as its base.
 * BeginClass opens the class, the Function and Var calls fill it, and EndClass closes it, so a new
 * member belongs between those two. Scripts fetch the object through the static GetInstance and
 * call the other functions on it.
 */
#include "world/BrixFramework_DayNightSystemWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/DayNightSystem.h"

void BrixFramework_DayNightSystemWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::DayNightSystem;
    using S = DayNightSystem;
    r.BeginClass<DayNightSystem, Engine::Behaviour>("DayNightSystem");
    r.Function("GetInstance", &LuaFunctionOf<&S::GetInstance>);
    r.Function("SetServerTimeOffset", &LuaFunctionOf<&S::SetServerTimeOffset>);
    r.Function("DetermineSceneProfile", &LuaFunctionOf<&S::DetermineSceneProfile>);
    r.Function("PauseTime", &LuaFunctionOf<&S::PauseTime>);
    r.Function("ResumeTime", &LuaFunctionOf<&S::ResumeTime>);
    r.Function("IsPaused", &LuaFunctionOf<&S::IsPaused>);
    r.Function("SetCycleIndex", &LuaFunctionOf<&S::SetCycleIndex>);
    r.Function("GetCycleIndex", &LuaFunctionOf<&S::GetCycleIndex>);
    r.Function("DisableEffects", &LuaFunctionOf<&S::DisableEffects>);
    r.Function("UpdateDayNightPeriod", &LuaFunctionOf<&S::UpdateDayNightPeriod>);
    r.Function("CheckConfig", &LuaFunctionOf<&S::CheckConfig>);
    // The setters write the bare fields. Period end times are derived from the durations and
    // TimeSpeed, and the fog distances are pushed out, in SetupCycleData, so a script that changes
    // them must call CheckConfig for the new values to count.
    r.Var("DurationSunRise", &LuaGetter<&S::DurationSunRise>, &LuaSetter<&S::DurationSunRise>);
    r.Var("DurationHighNoon", &LuaGetter<&S::DurationHighNoon>, &LuaSetter<&S::DurationHighNoon>);
    r.Var("DurationSunSet", &LuaGetter<&S::DurationSunSet>, &LuaSetter<&S::DurationSunSet>);
    r.Var("DurationMidNight", &LuaGetter<&S::DurationMidNight>, &LuaSetter<&S::DurationMidNight>);
    r.Var("TimeSpeed", &LuaGetter<&S::TimeSpeed>, &LuaSetter<&S::TimeSpeed>);
    r.Var("TransitionTime", &LuaGetter<&S::TransitionTime>, &LuaSetter<&S::TransitionTime>);
    r.Var("MinFogNearDist", &LuaGetter<&S::MinFogNearDist>, &LuaSetter<&S::MinFogNearDist>);
    r.Var("MinFogFarDist", &LuaGetter<&S::MinFogFarDist>, &LuaSetter<&S::MinFogFarDist>);
    r.EndClass();
}
