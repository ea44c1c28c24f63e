#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace BrixFramework {

// Keeps its object `Offset` ahead of `Target` along the target's forward direction; the rotation is left
// alone.
class TargetFollower : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TargetFollower"; }

    Engine::Ref<Engine::Transform> Target;
    float Offset = 0;

protected:
    void Update() override;
};

} // namespace BrixFramework
