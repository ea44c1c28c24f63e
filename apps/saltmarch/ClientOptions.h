#pragma once

#include "engine/audio/device/AudioDeviceFactory.h"
#include "engine/platform/RuntimePlatform.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Saltmarch {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// Command line of the client.
struct ClientOptions {
    std::filesystem::path package;
    std::filesystem::path data;
    // An input replay file fed to the input each frame; empty for none.
    std::filesystem::path replay;
    // A file the run's input is recorded to in the replay format; empty for none.
    std::filesystem::path record;
    // Development builds: the folder of loose scripts read before the package's (empty: the build's own).
    std::filesystem::path scripts;
    Engine::RuntimePlatform platform = Engine::RuntimePlatform::LinuxPlayer;
    int frames = -1;
    bool realtime = false;
    // A desktop window shows the frames and takes live input. Its frames follow the wall clock, or, when
    // the run is recorded, fixed steps paced on it (see Client::Run).
    bool window = false;
    // No patch server: start-up skips the head code and the patch step.
    bool offline = false;
    // Start-up dialogs are answered with their confirm button instead of from the keyboard.
    bool yes = false;
    // The account server's address; empty for none (the demo then starts without its login).
    std::string accountServer;
    // Development: accept an account server over plain http.
    bool allowHttp = false;
    LogLevel logLevel = LogLevel::Info;
    // The render device: "gles" (a headless OpenGL ES context) or "null" (nothing drawn).
    std::string render = "gles";
    // The screen's size in pixels.
    int width = 1920;
    int height = 1080;
    // A folder for a PNG of the back buffer after every `captureEvery`-th frame; empty for none.
    std::filesystem::path capture;
    int captureEvery = 1;
    // Where the sound goes: the headless mix (default), the system's output device, or nowhere.
    Engine::AudioDeviceKind audio = Engine::AudioDeviceKind::Headless;
    // A WAV file the headless mix is written to; empty for none.
    std::filesystem::path audioOut;
    bool help = false;

    // Parses arguments after the program name; fills `error` and returns none on bad input.
    static std::optional<ClientOptions> Parse(const std::vector<std::string_view>& args, std::string& error);
    // The reason the package or data folder cannot serve, or none: the desktop package must be a folder,
    // and the data folder a writable folder or makeable as one.
    static std::optional<std::string> CheckFolders(const ClientOptions& options);
    static std::string Usage();
    // The user's data home: $XDG_DATA_HOME, else ~/.local/share, followed by "saltmarch".
    static std::filesystem::path DefaultDataFolder();
};

} // namespace Saltmarch
