/*
 * Holds the vignette settings by value, unlike the blur and LUT models, which hand out references.
 * Changing a field of the returned copy has no effect until set_settings stores it.
 */
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "render/postfx/PostProcessingModel.h"

namespace PostProcessing {

class VignetteModel final : public PostProcessingModel {
public:
    struct Settings {
        Engine::Color color{0, 0, 0, 1};
        Engine::Vector2 center{0.5f, 0.5f};
        float intensity = 0.45f;
        float smoothness = 0.2f;
    };

    // A value record: read a copy, write it back whole.
    Settings settings() const { return m_Settings; }
    void set_settings(const Settings& value) { m_Settings = value; }
    void Reset() override { m_Settings = Settings{}; }

private:
    Settings m_Settings;
};

} // namespace PostProcessing
