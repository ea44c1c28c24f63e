/*
 * Holds frame-rate and memory figures, which ClearData resets by assigning a freshly
 * default-constructed sample.
 */
#pragma once

#include <cstdint>

namespace BrixFramework {

// One frame-rate sample.
struct RecordData {
    float AverageFps = 0;
    std::uint32_t MemoryUsage = 0;
    float CurrentFps = 0;
    int FrameCount = 0;

    void ClearData() { *this = RecordData(); }
};

} // namespace BrixFramework
