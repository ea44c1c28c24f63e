#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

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
    // Whole frames per second over the last full interval.
    int LastValue() const;
    // Whole frames per second of the intervals ended since the last ResetAverage; 0 when none has.
    int LastAverage() const;
    void ResetAverage();
    // The process's peak resident memory in bytes, saturated at the 32-bit range.
    std::uint32_t LastTotalMemory() const;

protected:
    void Update() override;

private:
    int frames = 0;
    float elapsed = 0;
    float lastFps = 0;
    int averagedFrames = 0;
    float averagedTime = 0;
};

} // namespace Kits
