#pragma once

#include "engine/core/Ref.h"
#include "render/postfx/DistortionModel.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"

namespace PostProcessing {

// Renders the layer "DistortionFX" through its own camera into a texture the uber pass displaces by.
class DistortionComponent final : public PostProcessingComponentRenderTexture<DistortionModel> {
public:
    void Prepare(Engine::Material& uberMaterial) override;
    // Destroys the distortion camera.
    void OnDisable() override;

    Engine::Ref<Engine::Camera> cam;
};

} // namespace PostProcessing
