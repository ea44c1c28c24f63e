#pragma once

#include "engine/assets/Asset.h"

namespace Engine {

// An animation clip: its timing; the curves are not modelled.
class AnimationClip final : public Asset {
public:
    std::string_view TypeName() const override { return "AnimationClip"; }

    float length = 0;
    float frameRate = 30;
    bool loop = false;
};

} // namespace Engine
