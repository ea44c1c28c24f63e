/*
 * Binds EffectFactory to Lua as a class of its own, with calls for creation, preloading, cleanup,
 * pool tuning and time scaling. Scripts reach the process-wide factory through Instance, which has
 * no setter. Where the C++ side doesn't fit a script call directly, a small adapter passes a
 * shared pool on as a raw pointer, runs Init before a read, or accepts a call or write and does
 * nothing with it. The culling defaults and the time-scale state are plain read-write variables.
 */
#include "render/effects/BrixFramework_EffectFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/loaders/LoaderObject.h"
#include "kits/ObjectPool.h"
#include "kits/TemplatePool.h"
#include "kits/TimeLine.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"

#include <memory>

namespace {

using BrixFramework::EffectFactory;

// The single instance lives for the process; scripts hold it without owning it.
std::shared_ptr<EffectFactory> Instance() {
    // The aliasing constructor pairs the address with an empty owner: the use count is 0, and
    // dropping the last copy deletes nothing.
    return std::shared_ptr<EffectFactory>(std::shared_ptr<EffectFactory>(), &EffectFactory::Instance());
}

// Stands behind StopPreload and testCase, so scripts can go on calling those names without any
// effect.
void Nothing() {}

// Scripts hold template pools shared; the factory changes the one they name.
void ChangePrefabPoolSettings(const std::shared_ptr<Kits::TemplatePool>& pool, bool cullDespawned,
                              int cullAbove, int cullDelay, int cullMaxPerPass) {
    // An empty handle goes on to the factory as a null pointer.
    EffectFactory::ChangePrefabPoolSettings(pool.get(), cullDespawned, cullAbove, cullDelay, cullMaxPerPass);
}

// Writing the pool keeps the one the factory has.
void KeepPool(Kits::ObjectPool* /*pool*/) {}

Engine::GameObject* PoolRoot() {
    // Runs on each read, ahead of taking the handle, so a script need not have called Init itself.
    EffectFactory::Init();
    return EffectFactory::Instance().effectPoolRoot.Get();
}

} // namespace

void BrixFramework_EffectFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<EffectFactory>("EffectFactory");
    r.Function("New", &LuaNew<EffectFactory, LuaCtor<>>);
    r.Function("Init", &LuaFunctionOf<&EffectFactory::Init>);
    r.Function("CreateEffectSync", &LuaFunctionOf<&EffectFactory::CreateEffectSync>);
    r.Function("CreateEffectAsync", &LuaFunctionOf<&EffectFactory::CreateEffectAsync>);
    // EffectController::TurnOffAndDespawn calls this as its last step, after resetting the
    // controller's scale, layer, sorting order and length.
    r.Function("ReleaseEffect", &LuaFunctionOf<&EffectFactory::ReleaseEffect>);
    r.Function("Preload", &LuaFunctionOf<&EffectFactory::Preload>);
    r.Function("StopPreload", &LuaFunctionOf<&Nothing>);
    r.Function("testCase", &LuaFunctionOf<&Nothing>);
    r.Function("CleanDespawnedEffect", &LuaFunctionOf<&EffectFactory::CleanDespawnedEffect>);
    r.Function("DespawnAllEffect", &LuaFunctionOf<&EffectFactory::DespawnAllEffect>);
    r.Function("CleanAllEffect", &LuaFunctionOf<&EffectFactory::CleanAllEffect>);
    r.Function("ChangePrefabPoolSettings", &LuaFunctionOf<&ChangePrefabPoolSettings>);
    r.Function("SetTimeScaleEffect", &LuaFunctionOf<&EffectFactory::SetTimeScaleEffect>);
    r.Function("StopTimeScaleEffect", &LuaFunctionOf<&EffectFactory::StopTimeScaleEffect>);
    r.Function("AddEffectInScaleDict", &LuaFunctionOf<&EffectFactory::AddEffectInScaleDict>);
    r.Var("Instance", &LuaGetter<&Instance>, nullptr);
    r.Var("effectPoolRoot", &LuaGetter<&PoolRoot>, nullptr);
    // The setter accepts an assignment but drops the value, so a script can't swap the factory's
    // pool.
    r.Var("spawnPool", &LuaGetter<&EffectFactory::spawnPool>, &LuaSetter<&KeepPool>);
    r.Var("loaderDict", &LuaGetter<&EffectFactory::LoaderDict>, &LuaSetter<&EffectFactory::SetLoaderDict>);
    r.Var("scaleEffectDict", &LuaGetter<&EffectFactory::ScaleEffectDict>,
          &LuaSetter<&EffectFactory::SetScaleEffectDict>);
    r.Var("hasTimeScale", &LuaGetter<&EffectFactory::hasTimeScale>, &LuaSetter<&EffectFactory::hasTimeScale>);
    r.Var("timeScale", &LuaGetter<&EffectFactory::timeScale>, &LuaSetter<&EffectFactory::timeScale>);
    r.Var("DefaultCullDespawned", &LuaGetter<&EffectFactory::DefaultCullDespawned>,
          &LuaSetter<&EffectFactory::DefaultCullDespawned>);
    r.Var("DefaultCullAbove", &LuaGetter<&EffectFactory::DefaultCullAbove>,
          &LuaSetter<&EffectFactory::DefaultCullAbove>);
    r.Var("DefaultCullDelay", &LuaGetter<&EffectFactory::DefaultCullDelay>,
          &LuaSetter<&EffectFactory::DefaultCullDelay>);
    r.Var("DefaultCullMaxPerPass", &LuaGetter<&EffectFactory::DefaultCullMaxPerPass>,
          &LuaSetter<&EffectFactory::DefaultCullMaxPerPass>);
    r.EndClass();
}
