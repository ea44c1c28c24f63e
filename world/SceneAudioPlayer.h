#pragma once

#include "engine/core/Behaviour.h"

#include <string>

// Plays sounds named by its object's animations.
class SceneAudioPlayer : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SceneAudioPlayer"; }

    // A one-shot sound effect of the asset path at volume 1.
    void audio(const std::string& audioPath);
};
