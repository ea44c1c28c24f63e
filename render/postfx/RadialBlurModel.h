/*
 * Holds the radial blur settings and decides whether they would have a visible effect.
 */
#pragma once

#include "render/postfx/PostProcessingModel.h"

#include <memory>

namespace PostProcessing {

class RadialBlurModel final : public PostProcessingModel {
public:
    struct Settings {
        float blurCenterU = 0.5f;
        float blurCenterV = 0.5f;
        float sampleDist = 0.5f;
        float blurStrength = 4.0f;
    };

    RadialBlurModel() { Reset(); }
    Settings& settings() { return *m_Settings; }
    bool activeIfEnabled() const override {
        // Both must be above zero: the defaults 0.5 and 4 pass, while a strength of 0 turns the
        // effect off.
        return m_Settings->sampleDist > 0 && m_Settings->blurStrength > 0;
    }
    bool canExcludeActors() const override { return true; }
    // Installs a new object, so a reference taken earlier from settings() no longer reaches this
    // model.
    void Reset() override { m_Settings = std::make_shared<Settings>(); }

private:
    std::shared_ptr<Settings> m_Settings;
};

} // namespace PostProcessing
