#include "render/effects/BrixFramework_EffectFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"

#include <memory>

namespace {

using BrixFramework::EffectFactory;

// The single instance lives for the process; scripts hold it without owning it.
std::shared_ptr<EffectFactory> Instance() {
    return std::shared_ptr<EffectFactory>(std::shared_ptr<EffectFactory>(), &EffectFactory::Instance());
}

} // namespace

void BrixFramework_EffectFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<EffectFactory>("EffectFactory");
    r.Function("New", &LuaNew<EffectFactory, LuaCtor<>>);
    r.Function("CreateEffectSync", &LuaFunctionOf<&EffectFactory::CreateEffectSync>);
    r.Function("CreateEffectAsync", &LuaFunctionOf<&EffectFactory::CreateEffectAsync>);
    r.Function("ReleaseEffect", &LuaFunctionOf<&EffectFactory::ReleaseEffect>);
    r.Var("Instance", &LuaGetter<&Instance>, nullptr);
    r.EndClass();
}
