#pragma once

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
    Engine::RuntimePlatform platform = Engine::RuntimePlatform::LinuxPlayer;
    int frames = -1;
    bool realtime = false;
    LogLevel logLevel = LogLevel::Info;
    bool help = false;

    // Parses arguments after the program name; fills `error` and returns none on bad input.
    static std::optional<ClientOptions> Parse(const std::vector<std::string_view>& args, std::string& error);
    static std::string Usage();
    // The user's data home: $XDG_DATA_HOME, else ~/.local/share, followed by "saltmarch".
    static std::filesystem::path DefaultDataFolder();
};

} // namespace Saltmarch
