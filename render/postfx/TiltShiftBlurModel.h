/*
 * Holds the tilt-shift blur settings, with a switch between two blur modes.
 */
#pragma once

#include "render/postfx/PostProcessingModel.h"

#include <memory>

namespace PostProcessing {

class TiltShiftBlurModel final : public PostProcessingModel {
public:
    // TiltShiftBlurComponent turns the mode into a pass index, and profiles store enumerations as
    // numbers, so changing these values alters what stored profiles mean.
    enum class BlurMode { TiltShiftMode = 0, IrisMode = 1 };
    struct Settings {
        BlurMode blurMode = BlurMode::TiltShiftMode;
        float center = 0.5f;
        float centerRadius = 0;
        float blurArea = 1.0f;
        float maxBlurSize = 5.0f;
    };

    TiltShiftBlurModel() { Reset(); }
    Settings& settings() { return *m_Settings; }
    // A zero area or size makes the pass inactive even when enabled.
    bool activeIfEnabled() const override { return m_Settings->blurArea > 0 && m_Settings->maxBlurSize > 0; }
    bool canExcludeActors() const override { return true; }
    void Reset() override { m_Settings = std::make_shared<Settings>(); }

private:
    std::shared_ptr<Settings> m_Settings;
};

} // namespace PostProcessing
