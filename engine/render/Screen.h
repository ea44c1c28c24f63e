#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/render/Resolution.h"

#include <vector>

namespace Engine {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

// Screen sleep time-outs other than a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The output surface in pixels. Headless, so its size is whatever the player or a test sets.
class Screen {
public:
    static int Width() { return width; }
    static int Height() { return height; }
    static float Dpi() { return dpi; }
    static void SetResolution(int w, int h) {
        width = w;
        height = h;
    }
    static void SetResolution(int w, int h, bool fullScreenMode) {
        SetResolution(w, h);
        fullScreen = fullScreenMode;
    }
    static Resolution CurrentResolution() { return {width, height, 60}; }
    // The display's modes: the current one only, on a headless player.
    static std::vector<Resolution> Resolutions() { return {CurrentResolution()}; }
    static void SetDpi(float value) { dpi = value; }
    static void Reset() {
        width = 1920;
        height = 1080;
        dpi = 96;
        orientation = ScreenOrientation::AutoRotation;
        autorotateToPortrait = autorotateToPortraitUpsideDown = true;
        autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
        sleepTimeout = SleepTimeout::SystemSetting;
        fullScreen = true;
    }

    // Orientation and the orientations automatic rotation may pick; plain state on a headless player.
    static inline ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToPortraitUpsideDown = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;
    // Seconds of inactivity before the screen dims, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
    static inline bool fullScreen = true;

private:
    static inline int width = 1920;
    static inline int height = 1080;
    static inline float dpi = 96;
};

inline const bool screenResetRegistered = ResetRegistry::Add("Engine::Screen", [] { Screen::Reset(); });

} // namespace Engine
