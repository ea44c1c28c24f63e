#pragma once

#include "engine/assets/AnimationClip.h"

#include <functional>

namespace Quern::Entity {

// Loads the animation clips of entities.
class AnimationFactory {
public:
    // Receives a loaded clip.
    using loadAnimDelgate = std::function<void(Engine::AnimationClip*)>;
};

} // namespace Quern::Entity
