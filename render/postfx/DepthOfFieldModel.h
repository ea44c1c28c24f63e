#pragma once

#include "render/postfx/PostProcessingModel.h"

namespace PostProcessing {

class DepthOfFieldModel final : public PostProcessingModel {
public:
    enum class KernelSize { Small = 0, Medium = 1, Large = 2 };
    struct Settings {
        float focusDistance = 10;
        float aperture = 5.6f;
        float focalLength = 50; // millimetres
        KernelSize kernelSize = KernelSize::Small;
    };

    // A value record: read a copy, write it back whole.
    Settings settings() const { return m_Settings; }
    void set_settings(const Settings& value) { m_Settings = value; }
    void Reset() override { m_Settings = Settings{}; }

private:
    Settings m_Settings;
};

} // namespace PostProcessing
