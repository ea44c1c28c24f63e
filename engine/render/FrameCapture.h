#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Writes the screen's back buffer as a PNG file after every `every`-th frame's render, named after the
// frame number ("frame-000042.png"), into a folder.
class FrameCapture {
public:
    // Starts capturing into `folder` (made when missing); false with the reason in `error`.
    static bool Start(const std::filesystem::path& folder, int every, std::string& error);
    static void Stop();
    // Writes the back buffer now as `file`; false when the device keeps no pixels or the file cannot be
    // written.
    static bool WriteScreen(const std::filesystem::path& file);
    // Files written since Start.
    static int Written();
};

} // namespace Engine
