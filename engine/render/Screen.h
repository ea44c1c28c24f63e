#pragma once

namespace Engine {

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
    static void SetDpi(float value) { dpi = value; }
    static void Reset() {
        width = 1920;
        height = 1080;
        dpi = 96;
    }

private:
    static inline int width = 1920;
    static inline int height = 1080;
    static inline float dpi = 96;
};

} // namespace Engine
