/*
 * Holds the distortion strength, which counts as active only above 0.
 */
#pragma once

#include "render/postfx/PostProcessingModel.h"

#include <memory>

namespace PostProcessing {

class DistortionModel final : public PostProcessingModel {
public:
    struct Settings {
        float intensity = 1.0f;
    };

    DistortionModel() { Reset(); }
    Settings& settings() { return *m_Settings; }
    bool activeIfEnabled() const override { return m_Settings->intensity > 0; }
    // Allocates a new object, so a reference taken from settings() earlier must not be used after
    // a Reset.
    void Reset() override { m_Settings = std::make_shared<Settings>(); }

private:
    std::shared_ptr<Settings> m_Settings;
};

} // namespace PostProcessing
