#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kits {

// The projector-shadow kit's receiver: a mesh built from the meshes under its mesh transform that shows
// the projected shadow. Headless, its settings are its state.
class MeshShadowReceiver final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "MeshShadowReceiver"; }

    Engine::Ref<Engine::Transform> meshTransform;
    // Rebuilt only when the projector moved.
    bool updateOnlyWhenProjectorMoved = false;

    static void RegisterFields();
};

} // namespace Kits
