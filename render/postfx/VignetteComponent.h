/*
 * Declares the vignette step, which works on the uber material alone and keeps no state here.
 */
#pragma once

#include "render/postfx/PostProcessingComponentRenderTexture.h"
#include "render/postfx/VignetteModel.h"

namespace PostProcessing {

class VignetteComponent final : public PostProcessingComponentRenderTexture<VignetteModel> {
public:
    void Prepare(Engine::Material& uberMaterial) override;
};

} // namespace PostProcessing
