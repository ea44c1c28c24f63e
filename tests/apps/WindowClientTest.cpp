// The client in a desktop window, on an X server the test starts itself (Xvfb), driven by xdotool as a
// player would drive it.
#include "XDisplay.h"
#include "engine/assets/Texture2D.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls `done` every 50 ms for up to `seconds`.
template <class F> bool WaitFor(F done, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            out.push_back(line);
        }
    }
    return out;
}

const fs::path kClient = fs::path(SALTMARCH_BINARY_DIR) / "apps" / "saltmarch" / "saltmarch";

class WindowClientTest : public ::testing::Test {
protected:
    // An X server of its own and the test package, once for the suite.
    static void SetUpTestSuite() {
        work = fs::temp_directory_path() / ("saltmarch-window-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        const fs::path source = fs::path(SALTMARCH_TEST_DIR) / "apps" / "fixtures" / "window";
        ASSERT_EQ(RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack",
                             {source.string(), (work / "package").string()}, work / "pack.log"),
                  0)
            << ReadAll(work / "pack.log");
        // A display number of its own: tried in turn until a server starts on one (another may be taken).
        for (int tries = 0, number = 100 + ::getpid() % 800; tries < 20 && display.empty();
             ++tries, ++number) {
            const std::string name = ":" + std::to_string(number);
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue; // another server's
            }
            xvfb = SpawnProcess("/usr/bin/Xvfb", {name, "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                                work / "xvfb.log");
            ASSERT_GT(xvfb, 0);
            bool exited = false;
            WaitFor(
                [&] {
                    exited = waitpid(xvfb, nullptr, WNOHANG) == xvfb;
                    return exited || fs::exists(socket);
                },
                30);
            if (!exited && fs::exists(socket)) {
                display = name;
            } else if (!exited) {
                kill(xvfb, SIGTERM);
                waitpid(xvfb, nullptr, 0);
            }
        }
        ASSERT_FALSE(display.empty()) << ReadAll(work / "xvfb.log");
        // The client and xdotool find the server; the client's leak check skips what system libraries keep.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LSAN_OPTIONS", ("suppressions=" + (source / "lsan.supp").string()).c_str(), 1);
        // No HID controller thread: the leak check at the client's exit crashes stopping it now and then.
        setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
    }
    static void TearDownTestSuite() {
        if (xvfb > 0 && !display.empty()) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
        fs::remove_all(work);
    }

    // Runs xdotool with `args`; its standard output.
    static std::string XdoTool(const std::string& args) {
        const std::string out = (work / "xdotool.out").string();
        const int status = std::system(("xdotool " + args + " > " + out + " 2>&1").c_str());
        EXPECT_EQ(status, 0) << args << ": " << ReadAll(out);
        return ReadAll(out);
    }

    static inline fs::path work;
    static inline pid_t xvfb = -1;
    static inline std::string display;
};

} // namespace

// A hand-played session: a click presses the form's button, a click and typing fill its text field, a
// resize reaches the screen and the canvas scaler, and closing the window quits with status 0 and the
// key-value store saved. The session's record, replayed headless, prints what the session printed.
TEST_F(WindowClientTest, APlayedSessionQuitsCleanlyAndReplaysHeadless) {
    const fs::path data = work / "data";
    const fs::path log = work / "client.log";
    const fs::path record = work / "session.replay";
    const pid_t client =
        SpawnProcess(kClient,
                     {"--package", (work / "package").string(), "--data", data.string(), "--offline",
                      "--window", "--size", "320x240", "--record", record.string()},
                     log);
    ASSERT_GT(client, 0);
    ASSERT_TRUE(WaitFor([&] { return ReadAll(log).find("window test: form open") != std::string::npos; }))
        << ReadAll(log);
    const std::string id = XdoTool("search --sync --pid " + std::to_string(client));
    const unsigned long window = std::stoul(id.substr(0, id.find('\n')));
    const std::string w = std::to_string(window);

    XdoTool("mousemove --window " + w + " 80 120 click 1");
    ASSERT_TRUE(WaitFor([&] { return ReadAll(log).find("window test: pressed") != std::string::npos; }))
        << ReadAll(log);
    XdoTool("mousemove --window " + w + " 240 120 click 1");
    XdoTool("type --window " + w + " --delay 50 abc");
    XdoTool("key --window " + w + " BackSpace");
    ASSERT_TRUE(WaitFor([&] { return Lines(ReadAll(log), "window test: text").size() >= 4; }))
        << ReadAll(log);
    EXPECT_NE(ReadAll(log).find("window test: text 'ab' at frame"), std::string::npos) << ReadAll(log);

    // 640 / 1920 of the reference width.
    XdoTool("windowsize " + w + " 640 480");
    ASSERT_TRUE(WaitFor([&] {
        return ReadAll(log).find("window test: screen 640x480 scale 0.3333") != std::string::npos;
    })) << ReadAll(log);

    ASSERT_TRUE(XDisplay::RequestClose(display, window));
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(client, &status, WNOHANG) == client; })) << ReadAll(log);
    ASSERT_TRUE(WIFEXITED(status)) << ReadAll(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(log);
    const std::string live = ReadAll(log);
    EXPECT_NE(live.find("[info] window closed"), std::string::npos) << live;
    EXPECT_NE(live.find("window resized to 640x480"), std::string::npos) << live;
    // The start-up's state is in the store on disk.
    const std::string prefs = (data / "com.saltmarch.client" / "prefs.sqlite").string();
    EXPECT_EQ(std::system(("sqlite3 " + prefs + " \"select value from prefs where key='UpdateMode'\" > " +
                           (work / "prefs.out").string())
                              .c_str()),
              0);
    EXPECT_EQ(ReadAll(work / "prefs.out"), "1\n");

    // Headless, on fixed steps, with no display.
    const std::string recorded = ReadAll(record);
    int frames = 0;
    std::istringstream lines(recorded);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("#")) {
            frames = std::max(frames, std::stoi(line));
        }
    }
    fs::remove_all(data);
    const fs::path replayLog = work / "replay.log";
    unsetenv("DISPLAY");
    const int replayed =
        RunProcess(kClient,
                   {"--package", (work / "package").string(), "--data", data.string(), "--offline", "--size",
                    "320x240", "--replay", record.string(), "--frames", std::to_string(frames + 2)},
                   replayLog);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(replayed, 0) << ReadAll(replayLog);
    const std::string headless = ReadAll(replayLog);
    // A recorded window runs on fixed steps: the scripts start on the same frame as well.
    for (const char* prefix : {"window test: form open", "window test: pressed", "window test: text"}) {
        EXPECT_EQ(Lines(headless, prefix), Lines(live, prefix)) << recorded << headless;
    }
    EXPECT_FALSE(Lines(live, "window test: text").empty());
}

// Without a display the window cannot open: one line saying so, and status 2.
TEST_F(WindowClientTest, WithoutADisplayTheWindowFailsInOneLine) {
    const fs::path log = work / "nodisplay.log";
    unsetenv("DISPLAY");
    const int status = RunProcess(kClient,
                                  {"--package", (work / "package").string(), "--data",
                                   (work / "data2").string(), "--offline", "--window", "--frames", "5"},
                                  log);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ReadAll(log),
              "saltmarch: --window needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
}

// What the window shows on the screen is the frame the off-screen capture writes.
TEST_F(WindowClientTest, TheWindowShowsTheFrameTheCaptureShows) {
    const fs::path frames = work / "frames";
    const fs::path log = work / "shown.log";
    const pid_t client = SpawnProcess(kClient,
                                      {"--package", (work / "package").string(), "--data",
                                       (work / "data3").string(), "--offline", "--window", "--size", "64x48",
                                       "--capture", frames.string(), "--capture-every", "30"},
                                      log);
    ASSERT_GT(client, 0);
    // The form is static once open: a frame captured after that is what every later frame shows.
    ASSERT_TRUE(WaitFor([&] { return ReadAll(log).find("window test: form open") != std::string::npos; }))
        << ReadAll(log);
    auto captures = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(frames)) {
            files.push_back(entry.path());
        }
        std::ranges::sort(files);
        return files;
    };
    const size_t before = captures().size();
    // The second capture after that: the first is whole once the next one is begun.
    ASSERT_TRUE(WaitFor([&] { return captures().size() >= before + 2; })) << ReadAll(log);
    const fs::path shot = captures()[before];
    const std::string id = XdoTool("search --sync --pid " + std::to_string(client));
    const unsigned long window = std::stoul(id.substr(0, id.find('\n')));
    const XDisplay::Image screen = XDisplay::Capture(display, window);
    ASSERT_TRUE(XDisplay::RequestClose(display, window));
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(client, &status, WNOHANG) == client; })) << ReadAll(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(log);

    const std::string png = ReadAll(shot);
    Engine::Texture2D captured(1, 1);
    ASSERT_TRUE(captured.LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size())));
    ASSERT_EQ(screen.width, 64);
    ASSERT_EQ(screen.height, 48);
    ASSERT_EQ(captured.Width(), 64);
    ASSERT_EQ(captured.Height(), 48);
    const std::vector<std::uint8_t> rgba = captured.ToRGBA(); // rows from the bottom
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int shown = screen.rgb[static_cast<size_t>(((47 - y) * 64 + x) * 3 + c)];
                const int written = rgba[static_cast<size_t>((y * 64 + x) * 4 + c)];
                differing += std::abs(shown - written) > 2 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Not a blank screen: the form's two halves.
    EXPECT_NE(screen.rgb[0], screen.rgb[(64 - 1) * 3]);
}
