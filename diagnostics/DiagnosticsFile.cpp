/*
 * Shared helpers that format table cells, build file names and write files. Text is written at
 * once, whereas a screenshot only joins a static queue: CaptureScreen registers an end-of-frame
 * system that empties the queue through WriteShot, which saves the PNG bytes with WriteText.
 */
#include "diagnostics/DiagnosticsFile.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "foundation/loaders/QResourceModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

std::filesystem::path DiagnosticsFile::DataFolder() {
    return Quern::QResourceModule::GetAppDataPath();
}

std::string DiagnosticsFile::RunStamp(const Engine::LocalTime& t) {
    return std::to_string(t.year) + "Y" + std::to_string(t.month) + "M" + std::to_string(t.day) + "D" +
           std::to_string(t.hour) + "H" + std::to_string(t.minute) + "M" + std::to_string(t.second) + "S";
}

std::string DiagnosticsFile::Number(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is always a point and cannot be taken for a
    // column separator.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string DiagnosticsFile::VectorText(Engine::Vector3 v) {
    // Rounding to one place keeps no negative zero.
    const auto place = [](float f) { return std::round(f * 10.0f) / 10.0f + 0.0f; };
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", place(v.x), place(v.y), place(v.z));
    return text;
}

std::string DiagnosticsFile::VectorCell(Engine::Vector3 v) {
    std::string text = VectorText(v);
    std::replace(text.begin(), text.end(), ',', ';');
    return text;
}

std::string DiagnosticsFile::CleanName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') {
            continue;
        }
        out += c;
    }
    // Runs after the separators are gone, so a pair formed by their removal is caught as well:
    // "./." becomes ".." and then an empty name. The search repeats until no pair is left, as in
    // "....".
    for (auto at = out.find(".."); at != std::string::npos; at = out.find("..")) {
        out.erase(at, 2);
    }
    return out;
}

bool DiagnosticsFile::WriteText(const std::filesystem::path& file, std::string_view text,
                                bool byteOrderMark) {
    // Errors from the two calls below are not examined; if the folder could not be made, opening
    // the file fails and the result is false.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::remove(file, error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (byteOrderMark) {
        out << "\xEF\xBB\xBF";
    }
    out << text;
    // Closing flushes the buffer, so the state returned below also covers a failure of the last
    // write.
    out.close();
    return static_cast<bool>(out);
}

namespace {

// Screenshots asked for during a frame, written once it has been rendered.
struct PendingShots {
    std::vector<std::filesystem::path> files;
    int system = 0;
};

PendingShots& Pending() {
    static PendingShots pending;
    return pending;
}

void WriteShot(const std::filesystem::path& file) {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    auto shot = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, false);
    // The current target is remembered and put back after the read, because the pixels are to come
    // from the screen and later rendering expects its own target.
    Engine::RenderTexture* active = Engine::RenderTexture::Active();
    Engine::Graphics::SetRenderTarget(nullptr);
    Engine::Graphics::ReadPixels(*shot, 0, 0, width, height, 0, 0);
    Engine::Graphics::SetRenderTarget(active);
    const auto png = shot->EncodeToPNG();
    if (!DiagnosticsFile::WriteText(
            file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), false)) {
        Engine::Log::Error("Cannot write the screenshot " + file.string());
    }
}

void WritePendingShots() {
    // The list is taken out before writing, so each request is handled once, even if its write
    // fails.
    const std::vector<std::filesystem::path> files = std::move(Pending().files);
    Pending().files.clear();
    for (const std::filesystem::path& file : files) {
        WriteShot(file);
    }
}

} // namespace

bool DiagnosticsFile::CaptureScreen(const std::filesystem::path& file) {
    if (Engine::Screen::Width() <= 0 || Engine::Screen::Height() <= 0) {
        return false;
    }
    PendingShots& pending = Pending();
    // A player loop reset drops every system: registered again when needed.
    if (!Engine::PlayerLoop::HasSystem(pending.system)) {
        pending.system =
            Engine::PlayerLoop::AddSystem(Engine::PlayerLoop::Phase::EndOfFrame, WritePendingShots);
    }
    pending.files.push_back(file);
    // True means queued, not written; a write that fails later shows up only in the log.
    return true;
}
