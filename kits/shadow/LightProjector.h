#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/Light.h"

namespace Kits {

// The projector-shadow kit's projector: casts its target's shadow from the directional light within the
// target bounds onto the receivers. Headless, its settings are its state.
class LightProjector final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "LightProjector"; }

    float nearClipPlane = 0.1f;
    float farClipPlane = 10;
    Engine::Ref<Engine::Transform> target;
    // Around the target, in its space.
    Engine::Bounds targetBounds;
    Engine::Ref<Engine::Light> directionalLight;

    static void RegisterFields();
};

} // namespace Kits
