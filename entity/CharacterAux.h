#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace BrixFramework {

// The movement component of a character entity; the model it drives hangs below its object.
class CharacterAux : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CharacterAux"; }

    void SetModel(Engine::GameObject* modelObject) { model = modelObject; }
    Engine::GameObject* Model() const { return model.Get(); }
    // Whether the agent of its object is walking: on the mesh with a path pending, short of its stopping
    // distance, or still with a path and a velocity.
    bool IsMoving() const;

private:
    Engine::Ref<Engine::GameObject> model;
};

} // namespace BrixFramework
