#pragma once

namespace PostProcessing {

// The head every blendable effect's transition parameters share; the driver feeds the factor and clears
// IsBlending to end the transition.
struct BlendParams {
    virtual ~BlendParams() = default;

    bool IsBlending = false;
    // The model is switched off when the transition ends.
    bool AutoDisable = false;
    float BlendFactor = 0;

    // Stores the factor and moves every blended value.
    virtual void Update(float factor) { BlendFactor = factor; }
};

} // namespace PostProcessing
