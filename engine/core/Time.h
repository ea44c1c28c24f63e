/*
 * Holds the frame clock as static state shared by the whole program. BeginFrame advances it, and
 * the readings then stay put until the next frame. Times are summed as doubles and narrowed to
 * float in the getters, so small deltas are not lost as the totals grow.
 */
#pragma once

namespace Engine {

// Frame timing as the player loop sets it. Seconds; scaled time stops when the scale is 0.
class Time {
public:
    static float DeltaTime() { return static_cast<float>(deltaTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime); }
    static float TimeSinceStart() { return static_cast<float>(time); }
    static float UnscaledTime() { return static_cast<float>(unscaledTime); }
    static float RealtimeSinceStartup() { return static_cast<float>(realtime); }
    static float TimeSinceLevelLoad() { return static_cast<float>(time - levelLoadTime); }
    static int FrameCount() { return frameCount; }
    static float TimeScale() { return timeScale; }
    // A negative scale becomes 0. DeltaTime keeps its value until the next BeginFrame applies the
    // new scale.
    static void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }

    // Exact accumulators for waits.
    static double TimeExact() { return time; }
    static double RealtimeExact() { return realtime; }

    // Player loop side.
    static void BeginFrame(double unscaledDelta, double realtimeNow);
    // Stored in scaled time, so TimeSinceLevelLoad also stands still while the scale is 0.
    static void MarkLevelLoaded() { levelLoadTime = time; }
    static void Reset();

private:
    static inline double deltaTime = 0;
    static inline double unscaledDeltaTime = 0;
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline double realtime = 0;
    static inline double levelLoadTime = 0;
    static inline int frameCount = 0;
    static inline float timeScale = 1;
};

} // namespace Engine
