#pragma once

#include "engine/platform/window/WindowInput.h"
#include "engine/render/device/gles/GlesContext.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The desktop window: an SDL2 window with an OpenGL ES 3.0 context. Each frame it reads the window's
// events into the input before the input is applied, follows its size into the Screen, quits the
// application when it is closed, and shows the frame once the frame is drawn (black when nothing drew
// into it). SDL's video starts with the first window and stays up for the process.
class Window final : public GlesContext {
public:
    // Opens a resizable window of `width` x `height` pixels; null, with `error` set to a one-line reason,
    // when there is no display or no OpenGL ES 3 context on it.
    static std::unique_ptr<Window> Open(std::string_view title, int width, int height, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads the pending events: input into the engine's input, a new size into the Screen, a close into
    // the application's quit. Runs at the start of each frame while the window is open.
    void PumpEvents();
    // Makes the window's context current on the calling thread.
    bool MakeCurrent() override;
    // Shows the frame drawn into `framebuffer` (width x height pixels), scaled to the window, and swaps.
    void Present(unsigned framebuffer, int width, int height) override;
    // The drawable size in pixels.
    int Width() const { return width; }
    int Height() const { return height; }
    bool HasVsync() const { return vsync; }

private:
    Window() = default;
    void FollowSize();
    void EndFrame();

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowInput input;
    int width = 0;
    int height = 0;
    bool vsync = false;
    bool presented = false;
    int feed = 0;
    int endOfFrame = 0;
};

} // namespace Engine
