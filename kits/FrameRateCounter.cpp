#include "kits/FrameRateCounter.h"

#include "engine/core/Time.h"

namespace Kits {

void FrameRateCounter::Update() {
    ++frames;
    elapsed += Engine::Time::UnscaledDeltaTime();
    if (elapsed >= fpsUpdateInterval && elapsed > 0) {
        lastFps = static_cast<float>(frames) / elapsed;
        frames = 0;
        elapsed = 0;
    }
}

} // namespace Kits
