#include "render/effects/EffectController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "render/effects/EffectFactory.h"

namespace BrixFramework {

void EffectController::Play() {
    turnOn = true;
}

void EffectController::TurnOffAndDespawn() {
    turnOn = false;
    EffectFactory::ReleaseEffect(this);
}

void EffectController::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<EffectController>("EffectController");
}

} // namespace BrixFramework
