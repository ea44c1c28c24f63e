/*
 * Publishes playback control and state of ParticleSystem to Lua, with Component as the base. Most
 * entries bind to the class directly; small free functions taking the system as first argument
 * stand in where the script's argument list differs from the C++ one.
 */
#include "engine/render/lua/Engine_ParticleSystemWrap.h"

#include "engine/render/ParticleSystem.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// Passes no behaviour, so the choice is left to ParticleSystem.
void Stop(ParticleSystem* self) {
    self->Stop();
}
// `clear`: remove the particles too.
void StopClearing(ParticleSystem* self, bool clear) {
    self->Stop(clear ? ParticleSystemStopBehavior::StopEmittingAndClear
                     : ParticleSystemStopBehavior::StopEmitting);
}
// Gives scripts a form with the time alone; whatever else Simulate accepts is not reachable from
// Lua.
void Simulate(ParticleSystem* self, float seconds) {
    self->Simulate(seconds);
}

} // namespace

void Engine_ParticleSystemWrap::Register(LuaRegistrar& r) {
    r.BeginClass<ParticleSystem, Component>("ParticleSystem");
    r.Function("Play", &LuaFunctionOf<&ParticleSystem::Play>);
    r.Function("Pause", &LuaFunctionOf<&ParticleSystem::Pause>);
    // One script name serves both forms: Stop() and Stop(clear), told apart by the arguments of
    // the call.
    r.Function("Stop", &LuaOverloads<&Stop, &StopClearing>);
    r.Function("Clear", &LuaFunctionOf<&ParticleSystem::Clear>);
    r.Function("Simulate", &LuaFunctionOf<&Simulate>);
    r.Function("Emit", &LuaFunctionOf<&ParticleSystem::Emit>);
    r.Function("IsAlive", &LuaFunctionOf<&ParticleSystem::IsAlive>);
    // The state variables have getters alone; playback changes through the functions above.
    r.Var("isPlaying", &LuaGetter<&ParticleSystem::IsPlaying>, nullptr);
    r.Var("isPaused", &LuaGetter<&ParticleSystem::IsPaused>, nullptr);
    r.Var("isEmitting", &LuaGetter<&ParticleSystem::IsEmitting>, nullptr);
    r.Var("particleCount", &LuaGetter<&ParticleSystem::ParticleCount>, nullptr);
    r.Var("time", &LuaGetter<&ParticleSystem::Time>, nullptr);
    r.EndClass();
}

} // namespace Engine
