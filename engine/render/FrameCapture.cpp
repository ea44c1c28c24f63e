/*
 * Saves the rendered screen as numbered PNG files while a capture is on. Start stores the settings
 * and registers AfterRender at the end of the frame; AfterRender picks the frames and hands each
 * to WriteScreen, which reads the back buffer from the device and can also be called alone.
 */
#include "engine/render/FrameCapture.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/device/RenderDevice.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace Engine {

namespace {

struct Capture {
    std::filesystem::path folder;
    int every = 1;
    int written = 0;
    int system = 0;
};

Capture& State() {
    static Capture capture;
    return capture;
}

void AfterRender() {
    Capture& c = State();
    const int frame = Time::FrameCount();
    // An empty folder means no capture is running. With `every` at 5, frames 0, 5 and 10 pass.
    if (c.folder.empty() || frame % c.every != 0) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    if (FrameCapture::WriteScreen(c.folder / name)) {
        ++c.written;
    }
}

} // namespace

bool FrameCapture::Start(const std::filesystem::path& folder, int every, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder itself is tested, not the error code, so one that already exists is accepted.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot make the capture folder " + folder.string();
        return false;
    }
    Capture& c = State();
    c.folder = folder;
    // At least 1, since AfterRender divides by it.
    c.every = every < 1 ? 1 : every;
    c.written = 0;
    if (!PlayerLoop::HasSystem(c.system)) {
        c.system = PlayerLoop::AddSystem(PlayerLoop::Phase::EndOfFrame, [] { AfterRender(); });
    }
    return true;
}

void FrameCapture::Stop() {
    // The system stays registered and does nothing; a later Start uses it again.
    State().folder.clear();
}

int FrameCapture::Written() {
    return State().written;
}

bool FrameCapture::WriteScreen(const std::filesystem::path& file) {
    RenderTexture& screen = Graphics::BackBuffer();
    const int w = screen.Width(), h = screen.Height();
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (screen.DeviceTarget() == 0 ||
        !RenderDevice::Current().ReadPixels(screen.DeviceTarget(), {0, 0, w, h}, rgba)) {
        return false;
    }
    // A screen shows no alpha: the file is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    Texture2D frame(w, h, TextureFormat::RGBA32, false);
    frame.SetPixelData(rgba);
    const std::vector<std::uint8_t> png = frame.EncodeToPNG();
    // Written beside the target and renamed once the inner block has closed the stream, so the
    // final name does not show a half-written picture.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            Log::Error("Cannot write the frame " + file.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

} // namespace Engine
