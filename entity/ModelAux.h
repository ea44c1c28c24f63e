#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

namespace Quern::Entity {
class EntityController;
}

namespace BrixFramework {

// The component on the root of every assembled model.
class ModelAux : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ModelAux"; }

    // Makes the component available to templates.
    static void RegisterFields();

    // Called by the model's loading state once the model is assembled.
    virtual void Init(int id) { modelId = id; }
    // Called once the entity controller has hung the model.
    virtual void InitAfterLoaded(Quern::Entity::EntityController* /*controller*/) { ++initCount; }

    // Brings the model in line with the current quality settings.
    virtual void ApplyGameQuality() {}
    // Shadow switches of the post-processing passes.
    virtual void SetPlayerShadowOff() {}
    virtual void SetPlayerShadowOnly() {}
    virtual void ResetPlayerShadowType() {}

    int modelId = 0;
    bool isLocalPlayer = false;
    bool isEnabledXRay = false;
    // How often InitAfterLoaded ran.
    int initCount = 0;
};

} // namespace BrixFramework
