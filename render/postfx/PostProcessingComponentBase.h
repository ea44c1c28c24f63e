/*
 * Lets the behaviour keep effects of different kinds in one list and ask each for its camera
 * needs, activity and model.
 */
#pragma once

#include "engine/render/Camera.h"

namespace PostProcessing {

class PostProcessingContext;
class PostProcessingModel;

// Base of the effect components of the post-processing stack.
class PostProcessingComponentBase {
public:
    virtual ~PostProcessingComponentBase() = default;

    virtual Engine::DepthTextureMode GetCameraFlags() const { return Engine::DepthTextureMode::None; }
    virtual bool active() const = 0;
    // Leaves the model's own switch out of the answer, unlike active().
    virtual bool activeIfEnabled() const = 0;
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual PostProcessingModel* GetModel() const = 0;

    // Not owned; null until Init of the render-texture template sets it together with the model.
    PostProcessingContext* context = nullptr;
};

} // namespace PostProcessing
