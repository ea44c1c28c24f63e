#include "render/effects/BrixFramework_EffectControllerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/effects/EffectController.h"

void BrixFramework_EffectControllerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::EffectController;
    r.BeginClass<EffectController, Behaviour>("EffectController");
    r.Function("TurnOffAndDespawn", &LuaFunctionOf<&EffectController::TurnOffAndDespawn>);
    r.Var("turnOn", &LuaGetter<&EffectController::turnOn>, &LuaSetter<&EffectController::turnOn>);
    r.EndClass();
}
