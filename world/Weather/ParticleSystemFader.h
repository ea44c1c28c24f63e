#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/ParticleSystem.h"

namespace BrixFramework::Weather {

// Fades the start colour's alpha of its particle system.
class ParticleSystemFader : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ParticleSystemFader"; }

    static void RegisterFields();

    // Alpha = the default alpha x ratio.
    void SetFadeRatio(float ratio);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::ParticleSystem> particleSys;
    Engine::Color defaultColor;
    float defaultAlpha = 1;
};

} // namespace BrixFramework::Weather
