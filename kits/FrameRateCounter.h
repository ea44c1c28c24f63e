#pragma once

#include "engine/core/Behaviour.h"

namespace Kits {

// Frame-rate overlay of development builds: counts frames and reports the rate once per interval.
class FrameRateCounter : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FrameRateCounter"; }

    int counterSpacing = 5;
    float fpsUpdateInterval = 0.5f;
    bool deviceInfoEnabled = true;
    bool memoryEnabled = true;

    // Frames per second over the last full interval; 0 before the first one ends.
    float LastFps() const { return lastFps; }

protected:
    void Update() override;

private:
    int frames = 0;
    float elapsed = 0;
    float lastFps = 0;
};

} // namespace Kits
