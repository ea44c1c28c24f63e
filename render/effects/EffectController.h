#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace BrixFramework {

// The component at the root of an effect instance.
class EffectController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "EffectController"; }

    // The effect is on.
    bool turnOn = false;
    // Game time at which it was turned on.
    float start = 0;
    // Template path the instance was made from; its pool.
    std::string path;

    // Starts the effect's playback.
    void Play();
    // Turns the effect off and returns it to its pool.
    void TurnOffAndDespawn();

    static void RegisterFields();
};

} // namespace BrixFramework
