#include "engine/platform/window/Window.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Engine {

std::unique_ptr<Window> Window::Open(std::string_view title, int w, int h, std::string& error) {
    // Signals keep ending the process as they do without a window; the context comes from EGL, as the
    // off-screen renderer's does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Only a display the user can see: SDL would otherwise fall back to drawing nowhere. SDL_VIDEODRIVER
    // still chooses when it is set.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen == nullptr || *chosen == '\0') {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (x11 != nullptr && *x11 != '\0') {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        } else if (wayland != nullptr && *wayland != '\0') {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        } else {
            error = "--window needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return nullptr;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("--window needs a display: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Window> self(new Window());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("window: no game controllers: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Held for the process (SDL would unload the driver with the window, its allocations then reading
    // as leaks); a failure shows when the context is made.
    SDL_GL_LoadLibrary(nullptr);
    const std::string name(title);
    self->window =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(w, 1),
                         std::max(h, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (self->window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    self->context = SDL_GL_CreateContext(self->window);
    if (self->context == nullptr || !self->MakeCurrent()) {
        error = std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError();
        return nullptr;
    }
    // Vsync where the display has it; the player loop's clock paces frames either way.
    self->vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!self->vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    self->FollowSize();
    Window* raw = self.get();
    self->feed = Input::AddFeed([raw] { raw->PumpEvents(); });
    self->endOfFrame = PlayerLoop::AddSystem(PlayerLoop::Phase::EndOfFrame, [raw] { raw->EndFrame(); });
    Log::Info("window opened: " + std::to_string(self->width) + "x" + std::to_string(self->height) +
              (self->vsync ? ", vsync" : ", no vsync"));
    return self;
}

Window::~Window() {
    if (feed != 0) {
        Input::RemoveFeed(feed);
    }
    if (endOfFrame != 0) {
        PlayerLoop::RemoveSystem(endOfFrame);
    }
    input.CloseControllers();
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Window::MakeCurrent() {
    return SDL_GL_MakeCurrent(window, context) == 0;
}

void Window::FollowSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) {
        return; // minimised
    }
    if (width != Screen::Width() || height != Screen::Height()) {
        Log::Info("window resized to " + std::to_string(width) + "x" + std::to_string(height));
        Screen::SetResolution(width, height);
    }
    input.SetSize(ww, wh, width, height);
}

void Window::PumpEvents() {
    // Pointer positions are screen pixels, also when the scripts gave the screen another size.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    input.SetSize(ww, wh, Screen::Width(), Screen::Height());
    input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            if (!Application::IsQuitting()) {
                Log::Info("window closed");
            }
            Application::Quit(0);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            FollowSize();
        } else {
            input.Handle(event);
        }
    }
    input.Flush();
}

void Window::Present(unsigned framebuffer, int w, int h) {
    if (!MakeCurrent()) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      w == width && h == height ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    presented = true;
}

// A frame nobody drew (no renderer) still shows, black, so the window keeps answering the display.
void Window::EndFrame() {
    if (!std::exchange(presented, false) && MakeCurrent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
}

} // namespace Engine
