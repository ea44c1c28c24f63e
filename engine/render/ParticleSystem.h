#pragma once

#include "engine/core/Component.h"
#include "engine/core/math/Color.h"
#include "engine/render/ParticleSystemScalingMode.h"

namespace Engine {

// A particle emitter as its settings; nothing is simulated. Curves and ranges are held as their constant.
class ParticleSystem : public Component {
public:
    std::string_view TypeName() const override { return "ParticleSystem"; }

    // The main module: timing, start values and scaling.
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startLifetimeMultiplier = 1;
        // The start colour in its constant-colour form.
        Color startColor = Color::White();
        float startSpeed = 5;
        float startSize = 1;
        float gravityModifier = 0;
        float simulationSpeed = 1;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
    };

    // The emission module: how many particles a second.
    struct EmissionModule {
        float rateOverTimeMultiplier = 10;
    };

    MainModule main;
    EmissionModule emission;

    void Play() {
        playing = true;
        paused = false;
    }
    void Pause() {
        paused = playing;
        playing = false;
    }
    void Stop() {
        playing = false;
        paused = false;
    }
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }

private:
    bool playing = false;
    bool paused = false;
};

} // namespace Engine
