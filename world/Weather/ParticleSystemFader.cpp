/*
 * Scales the alpha of a particle system's start colour by a ratio, working from the values read in
 * Awake.
 */
#include "world/Weather/ParticleSystemFader.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"

namespace BrixFramework::Weather {

void ParticleSystemFader::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<ParticleSystemFader>("ParticleSystemFader");
}

void ParticleSystemFader::Awake() {
    particleSys = GetGameObject().GetComponent<Engine::ParticleSystem>();
    if (Engine::ParticleSystem* ps = particleSys.Get()) {
        defaultColor = ps->main.startColor;
        // Kept apart because SetFadeRatio overwrites defaultColor.a. With an alpha of 0.8, a ratio
        // of 0.5 gives 0.4 and a later ratio of 1 gives 0.8 again.
        defaultAlpha = defaultColor.a;
    }
}

void ParticleSystemFader::SetFadeRatio(float ratio) {
    Engine::ParticleSystem* ps = particleSys.Get();
    if (ps == nullptr) {
        return;
    }
    defaultColor.a = defaultAlpha * ratio;
    ps->main.startColor = defaultColor;
}

} // namespace BrixFramework::Weather
