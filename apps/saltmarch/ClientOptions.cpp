/*
 * Turns the command line into a complete, checked ClientOptions, or into an error text. Parse
 * walks the arguments once from left to right, then applies the rule that spans two options, fills
 * in the package and data folder if they were not given, and lets CheckFolders test the result on
 * disk. The order of these steps matters, because the defaults depend on the platform and have to
 * pass the same checks. Nothing is created on disk here.
 */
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

namespace {

// The member an option naming a file or folder fills, or none.
std::filesystem::path* PathOption(ClientOptions& o, std::string_view option) {
    // The pointer leads into o, so Parse can write the member through it, and one branch there
    // serves all five options. It is valid only as long as o is.
    if (option == "--package") {
        return &o.package;
    }
    if (option == "--data") {
        return &o.data;
    }
    if (option == "--replay") {
        return &o.replay;
    }
    if (option == "--record") {
        return &o.record;
    }
    if (option == "--scripts") {
        return &o.scripts;
    }
    // Null sends Parse on to its remaining options, so this is not an error yet.
    return nullptr;
}

} // namespace

// Nothing ties this text to the parser: a new option has to be added both here and in Parse, and
// the defaults named here repeat the member initialisers of ClientOptions.
std::string ClientOptions::Usage() {
    return "usage: saltmarch [--package PATH] [--data DIR] [--platform desktop|android] [--frames N]\n"
           "                 [--realtime] [--offline] [--yes] [--replay FILE]\n"
           "                 [--window] [--record FILE]\n"
           "                 [--account-server URL [--allow-http]] [--scripts DIR]\n"
           "                 [--log-level error|warning|info|debug] [--render gles|null] [--size WxH]\n"
           "                 [--capture DIR [--capture-every N]] [--audio headless|device|null]\n"
           "                 [--audio-out FILE.wav] [--help]\n"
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
           "  --window         open a desktop window of the screen's size: shows the frames, takes mouse,\n"
           "                   keys, touches and game controllers, closing it quits; implies --realtime,\n"
           "                   but with --record frames are fixed 1/30 s steps paced on the wall clock\n"
           "  --record FILE    write the input of the run to FILE in the replay format, to replay with "
           "--replay\n"
           "  --scripts DIR    development builds: read loose scripts from DIR before the package\n"
           "  --log-level L    lowest engine log level written to standard error (default: info)\n"
           "  --render R       gles: draw every frame with OpenGL ES 3 (headless EGL; default), null: draw "
           "nothing\n"
           "  --size WxH       the screen's size in pixels (default: 1920x1080)\n"
           "  --capture DIR    write the frame as DIR/frame-NNNNNN.png after each frame's render\n"
           "  --capture-every N  capture only every Nth frame (default: 1)\n"
           "  --audio A        where the sound goes: headless (default: mixed in step with game time),\n"
           "                   device (the default output device; without one, headless) or null (none)\n"
           "  --audio-out FILE write the headless mix to FILE as a 48 kHz stereo WAV file\n";
}

// A variable that is set but empty counts as unset. With HOME=/h and no XDG_DATA_HOME the result
// is /h/.local/share/saltmarch.
std::filesystem::path ClientOptions::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "saltmarch";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "saltmarch";
    }
    // With neither variable the folder goes under the current directory, so it then depends on
    // where the client was started.
    return std::filesystem::current_path() / "saltmarch-data";
}

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string_view>& args,
                                                  std::string& error) {
    ClientOptions o;
    Engine::CommandLine line(args);
    std::string_view flag;
    // Fetches the value of the current option and sets the error itself, so a caller only has to
    // return. It reads flag by reference, which is why the loop updates flag before any branch
    // runs. Only a leading double dash is refused here; a value with a single dash is left to the
    // option's own check.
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
            // Sets a flag and goes on, so a bad argument after --help is still an error.
            o.help = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--window") {
            o.window = true;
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
            // Taken as it stands; Client::Run passes it on together with the setting for plain
            // http.
            o.accountServer = std::string(*v);
        } else if (a == "--audio") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            if (*v == "headless") {
                o.audio = Engine::AudioDeviceKind::Headless;
            } else if (*v == "device") {
                o.audio = Engine::AudioDeviceKind::System;
            } else if (*v == "null") {
                o.audio = Engine::AudioDeviceKind::Null;
            } else {
                error = "unknown audio output '" + std::string(*v) + "' (expected headless, device or null)";
                return std::nullopt;
            }
        } else if (a == "--audio-out") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            o.audioOut = std::filesystem::path(*v);
        } else if (std::filesystem::path* target = PathOption(o, a)) {
            // All path options end here. Whether the paths can be used is not tested until the
            // whole line has been read.
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            *target = std::filesystem::path(*v);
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
            // Negative numbers are refused because -1 stands for no limit when the option is
            // absent; 0 is a valid budget.
            if (!n || *n < 0) {
                error = "--frames needs a whole number of at least 0, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.frames = *n;
        } else if (a == "--render") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            // The name is kept as text and Client::Run compares it only with gles, so an unknown
            // name let through here would quietly mean no drawing.
            if (*v != "gles" && *v != "null") {
                error = "unknown renderer '" + std::string(*v) + "' (expected gles or null)";
                return std::nullopt;
            }
            o.render = std::string(*v);
        } else if (a == "--size") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            // Splits at the first x: for 1280x720 it is found at 4, so the width is read from the
            // first four characters and the height from position 5 on. Without an x both numbers
            // stay empty and end in the error below.
            const size_t x = v->find('x');
            const std::optional<int> w =
                x == std::string_view::npos ? std::nullopt : Engine::CommandLine::Int(v->substr(0, x));
            const std::optional<int> h =
                x == std::string_view::npos ? std::nullopt : Engine::CommandLine::Int(v->substr(x + 1));
            // The tests for missing numbers come first, since the comparisons dereference them.
            // Both limits are inclusive: 16384x1 passes, 0x1 and 16385x1 do not.
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) {
                error =
                    "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.width = *w;
            o.height = *h;
        } else if (a == "--capture") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            o.capture = std::filesystem::path(*v);
        } else if (a == "--capture-every") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            const std::optional<int> n = Engine::CommandLine::Int(*v);
            // Starts at 1 where --frames allows 0, because this is an interval: 3 means every
            // third frame, and every zeroth means nothing.
            if (!n || *n < 1) {
                error = "--capture-every needs a whole number of at least 1, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.captureEvery = *n;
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
            // Stray words without a dash end here too; the client takes no positional arguments.
            error = "unknown argument '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    // Tested after the loop so that the order of the two options does not matter: --audio-out
    // a.wav --audio null is caught just like the reverse.
    if (!o.audioOut.empty() && o.audio != Engine::AudioDeviceKind::Headless) {
        error = "--audio-out writes the headless mix; it does not go with --audio device or null";
        return std::nullopt;
    }
    if (o.package.empty()) {
        // Waits until the whole line is read, because --platform may come last. A package given by
        // hand is kept on either platform.
        o.package = o.platform == Engine::RuntimePlatform::Android ? SALTMARCH_DEFAULT_ANDROID_PACKAGE
                                                                   : SALTMARCH_DEFAULT_PACKAGE;
    }
    if (o.data.empty()) {
        o.data = DefaultDataFolder();
    }
    // Runs after the defaults are filled in, so a default folder that cannot be used is reported
    // in the same way as a given one.
    if (auto why = CheckFolders(o)) {
        error = *why;
        return std::nullopt;
    }
    return o;
}

// Looks at the package, the data folder and the scripts in that order and returns the first
// problem found. The error_code is there to stop the filesystem calls from throwing; its value is
// not read.
std::optional<std::string> ClientOptions::CheckFolders(const ClientOptions& o) {
    std::error_code ec;
    // A package that does not exist passes here and is turned down by Client::Run. Android is left
    // out because its package is a file.
    if (o.platform != Engine::RuntimePlatform::Android && std::filesystem::exists(o.package, ec) &&
        !std::filesystem::is_directory(o.package, ec)) {
        return "--package is not a folder: " + o.package.string();
    }
    // The data folder is made at start: it, or the nearest part of its path that exists, must be a folder
    // the client may write in.
    std::filesystem::path existing = std::filesystem::absolute(o.data, ec);
    // Climbs towards the root until something exists: for /a/b/c with only /a present it stops at
    // /a. The has_relative_path test ends the climb at the root, whose parent is the root itself.
    while (!existing.empty() && !std::filesystem::exists(existing, ec) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    // What was found is either the data folder's own path or a parent of it, and the comparison
    // picks the message. If /a is a file, /a/b gives that it cannot be made because /a is not a
    // folder.
    if (!std::filesystem::is_directory(existing, ec)) {
        return existing == std::filesystem::absolute(o.data, ec)
                   ? "--data is not a folder: " + o.data.string()
                   : "--data cannot be made: " + existing.string() + " is not a folder";
    }
    // Making an entry in a folder takes write and search permission, so both are asked for.
    if (::access(existing.c_str(), W_OK | X_OK) != 0) {
        return "--data is not writable: " + existing.string();
    }
    if (!o.scripts.empty()) {
#ifndef SALTMARCH_DEVELOPMENT_BUILD
        // Outside development builds this return refuses --scripts even for a folder that exists,
        // and the test below is never reached.
        return std::string("--scripts needs a development build: a publish build runs only the package's "
                           "scripts");
#endif
        // Unlike the data folder, this one has to exist already.
        if (!std::filesystem::is_directory(o.scripts, ec)) {
            return "--scripts is not a folder: " + o.scripts.string();
        }
    }
    return std::nullopt;
}

} // namespace Saltmarch
