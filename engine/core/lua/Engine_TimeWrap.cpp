/*
 * Exposes engine time to scripts as variables of one static library, each read through a getter of
 * Time.
 */
#include "engine/core/lua/Engine_TimeWrap.h"

#include "engine/core/Time.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_TimeWrap::Register(LuaRegistrar& r) {
    // No class or base type is given, as these values are read without an instance.
    r.BeginStaticLib("Time");
    r.Var("deltaTime", &LuaGetter<&Time::DeltaTime>, nullptr);
    r.Var("unscaledDeltaTime", &LuaGetter<&Time::UnscaledDeltaTime>, nullptr);
    r.Var("time", &LuaGetter<&Time::TimeSinceStart>, nullptr);
    r.Var("unscaledTime", &LuaGetter<&Time::UnscaledTime>, nullptr);
    r.Var("realtimeSinceStartup", &LuaGetter<&Time::RealtimeSinceStartup>, nullptr);
    r.Var("timeSinceLevelLoad", &LuaGetter<&Time::TimeSinceLevelLoad>, nullptr);
    r.Var("frameCount", &LuaGetter<&Time::FrameCount>, nullptr);
    // The one entry with a setter; the rest pass null there.
    r.Var("timeScale", &LuaGetter<&Time::TimeScale>, &LuaSetter<&Time::SetTimeScale>);
    r.EndStaticLib();
}

} // namespace Engine
