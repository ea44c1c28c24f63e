#pragma once

#include "engine/core/Behaviour.h"

// On a camera: the camera produces the engine's depth texture while this is enabled.
class EnableDepthTexture final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "EnableDepthTexture"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
