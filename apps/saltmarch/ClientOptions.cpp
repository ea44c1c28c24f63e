#include "apps/saltmarch/ClientOptions.h"

#include "engine/platform/CommandLine.h"

#include <cstdlib>
#include <unistd.h>

#ifndef SALTMARCH_DEFAULT_PACKAGE
#define SALTMARCH_DEFAULT_PACKAGE ""
#endif
#ifndef SALTMARCH_DEFAULT_ANDROID_PACKAGE
#define SALTMARCH_DEFAULT_ANDROID_PACKAGE ""
#endif

namespace Saltmarch {

std::string ClientOptions::Usage() {
    return "usage: saltmarch [--package PATH] [--data DIR] [--platform desktop|android] [--frames N]\n"
           "                 [--realtime] [--offline] [--yes] [--replay FILE]\n"
           "                 [--account-server URL [--allow-http]] [--scripts DIR]\n"
           "                 [--log-level error|warning|info|debug] [--help]\n"
           "  --package PATH   the client package: a folder, or a zip on android (default: this build's "
           "demo)\n"
           "  --data DIR       the writable data folder (default: $XDG_DATA_HOME/saltmarch)\n"
           "  --platform P     platform profile: desktop (default) or android\n"
           "  --frames N       stop after N frames (default: run until the application quits)\n"
           "  --realtime       step frames on the wall clock instead of fixed 1/30 s steps\n"
           "  --offline        run without a patch server: no head code, no patch step\n"
           "  --yes            answer every start-up dialog with its confirm button, and log in as a guest\n"
           "  --account-server URL  the account server's address (https unless --allow-http)\n"
           "  --allow-http     development: accept an account server over plain http\n"
           "  --replay FILE    play the input recorded in FILE, one event a line, from the first frame\n"
           "  --scripts DIR    development builds: read loose scripts from DIR before the package\n"
           "  --log-level L    lowest engine log level written to standard error (default: info)\n";
}

std::filesystem::path ClientOptions::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "saltmarch";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "saltmarch";
    }
    return std::filesystem::current_path() / "saltmarch-data";
}

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string_view>& args,
                                                  std::string& error) {
    ClientOptions o;
    Engine::CommandLine line(args);
    std::string_view flag;
    auto value = [&]() {
        auto v = line.Value();
        if (!v) {
            error = line.Error();
        } else if (v->starts_with("--")) {
            // `--data --offline` forgot the folder; taking the next option as one would make a folder of it.
            error = "missing value for " + std::string(flag) + " (got the option '" + std::string(*v) + "')";
            v.reset();
        }
        return v;
    };
    while (!line.AtEnd()) {
        const std::string_view a = line.Next();
        flag = a;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--yes") {
            o.yes = true;
        } else if (a == "--allow-http") {
            o.allowHttp = true;
        } else if (a == "--account-server") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            o.accountServer = std::string(*v);
        } else if (a == "--package" || a == "--data" || a == "--replay" || a == "--scripts") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            (a == "--package"  ? o.package
             : a == "--data"   ? o.data
             : a == "--replay" ? o.replay
                               : o.scripts) = std::filesystem::path(*v);
        } else if (a == "--platform") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            if (*v == "desktop") {
                o.platform = Engine::RuntimePlatform::LinuxPlayer;
            } else if (*v == "android") {
                o.platform = Engine::RuntimePlatform::Android;
            } else {
                error = "unknown platform '" + std::string(*v) + "' (expected desktop or android)";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            const std::optional<int> n = Engine::CommandLine::Int(*v);
            if (!n || *n < 0) {
                error = "--frames needs a whole number of at least 0, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.frames = *n;
        } else if (a == "--log-level") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            if (*v == "error") {
                o.logLevel = LogLevel::Error;
            } else if (*v == "warning") {
                o.logLevel = LogLevel::Warning;
            } else if (*v == "info") {
                o.logLevel = LogLevel::Info;
            } else if (*v == "debug") {
                o.logLevel = LogLevel::Debug;
            } else {
                error =
                    "unknown log level '" + std::string(*v) + "' (expected error, warning, info or debug)";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    if (o.package.empty()) {
        o.package = o.platform == Engine::RuntimePlatform::Android ? SALTMARCH_DEFAULT_ANDROID_PACKAGE
                                                                   : SALTMARCH_DEFAULT_PACKAGE;
    }
    if (o.data.empty()) {
        o.data = DefaultDataFolder();
    }
    if (auto why = CheckFolders(o)) {
        error = *why;
        return std::nullopt;
    }
    return o;
}

std::optional<std::string> ClientOptions::CheckFolders(const ClientOptions& o) {
    std::error_code ec;
    if (o.platform != Engine::RuntimePlatform::Android && std::filesystem::exists(o.package, ec) &&
        !std::filesystem::is_directory(o.package, ec)) {
        return "--package is not a folder: " + o.package.string();
    }
    // The data folder is made at start: it, or the nearest part of its path that exists, must be a folder
    // the client may write in.
    std::filesystem::path existing = std::filesystem::absolute(o.data, ec);
    while (!existing.empty() && !std::filesystem::exists(existing, ec) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (!std::filesystem::is_directory(existing, ec)) {
        return existing == std::filesystem::absolute(o.data, ec)
                   ? "--data is not a folder: " + o.data.string()
                   : "--data cannot be made: " + existing.string() + " is not a folder";
    }
    if (::access(existing.c_str(), W_OK | X_OK) != 0) {
        return "--data is not writable: " + existing.string();
    }
    if (!o.scripts.empty()) {
#ifndef SALTMARCH_DEVELOPMENT_BUILD
        return std::string("--scripts needs a development build: a publish build runs only the package's "
                           "scripts");
#endif
        if (!std::filesystem::is_directory(o.scripts, ec)) {
            return "--scripts is not a folder: " + o.scripts.string();
        }
    }
    return std::nullopt;
}

} // namespace Saltmarch
