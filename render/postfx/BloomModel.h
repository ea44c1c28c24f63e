/*
 * Holds the bloom parameters as separate day and night sets in one shared settings object, which
 * can be swapped or reset as a whole.
 */
#pragma once

#include "engine/core/math/Color.h"
#include "render/postfx/PostProcessingModel.h"

#include <memory>

namespace PostProcessing {

class BloomModel final : public PostProcessingModel {
public:
    struct ParamSet {
        float intensity = 0.5f;
        float threshold = 1.1f;
        float softKnee = 0.5f;
        float radius = 4.0f;
        bool useColorBloom = false;
        float colorBloomIntensity = 1.0f;
        Engine::Color colorBloomThreshold = Engine::Color::White();
        float colorBloomBlurTheta = 2.0f;
    };
    struct Settings {
        ParamSet ldr;
        ParamSet ldrNight;
    };

    BloomModel() { Reset(); }
    Settings& settings() { return *m_Settings; }
    // The object is shared, not copied, so later edits by its other holders show here. It must not
    // be null, since settings() dereferences it unchecked.
    void set_settings(std::shared_ptr<Settings> value) { m_Settings = std::move(value); }
    // The day set decides, also at night.
    bool activeIfEnabled() const override { return m_Settings->ldr.intensity > 0; }
    // Allocates a new object; anyone still holding the old one no longer affects this model.
    void Reset() override { m_Settings = std::make_shared<Settings>(); }

private:
    std::shared_ptr<Settings> m_Settings;
};

} // namespace PostProcessing
