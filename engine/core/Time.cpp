/*
 * Advances scaled and unscaled time from one frame delta, takes realtime as given, and on reset
 * restores the starting values, time scale included.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::BeginFrame(double unscaledDelta, double realtimeNow) {
    ++frameCount;
    unscaledDeltaTime = unscaledDelta;
    deltaTime = unscaledDelta * timeScale;
    unscaledTime += unscaledDelta;
    time += deltaTime;
    realtime = realtimeNow;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtime = levelLoadTime = 0;
    frameCount = 0;
    timeScale = 1;
}

} // namespace Engine
