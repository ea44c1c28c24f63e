#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
class Transform;
}
namespace Varlow {
class FreeForm;
}

// Holds the follow camera of the city at a fixed rotation while a developer moves the player by hand.
class TransferPlayerByEditor : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TransferPlayerByEditor"; }

    Engine::Vector3 rotation;
    Engine::Ref<Engine::Transform> cameraTrans;
    Engine::Ref<Varlow::FreeForm> freeform;

protected:
    void Awake() override;
    void LateUpdate() override;
};
