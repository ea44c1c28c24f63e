// Frame time of the demo scene on the OpenGL ES device against the null device. Each iteration runs the
// client on the demo package (--offline, fixed steps as fast as it goes) twice, for a short and a long run;
// the frame time is the difference of their wall times over the frames between them, so start-up does not
// count. The draws and triangles are those of the long run's last frame. The `mouse` runs replay a mouse
// that moves every frame, so the UI's pointer events raycast each frame.
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kShortFrames = 30;
constexpr int kLongFrames = 330;

struct Run {
    double seconds = 0;
    bool ok = false;
    std::string log;
};

// Writes a replay of a mouse crossing the `size` screen on a new spot every frame.
fs::path MouseReplay(const std::string& size, const fs::path& work) {
    const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
    const fs::path path = work / "mouse.replay";
    std::ofstream out(path);
    for (int f = 1; f <= kLongFrames; ++f) {
        out << f << " mouse " << 40 + f * 37 % (w - 80) << ' ' << 40 + f * 23 % (h - 80) << '\n';
    }
    return path;
}

// Runs the client for `frames` frames, with the input of `replay` when one is named: its wall time and log.
Run Client(int frames, const std::string& device, const std::string& size, const fs::path& work,
           const std::string& replay) {
    const fs::path log = work / "client.log";
    const std::string data = (work / "data").string(), count = std::to_string(frames);
    std::vector<const char*> argv = {BENCH_CLIENT, "--data",       data.c_str(), "--offline",
                                     "--frames",   count.c_str(),  "--size",     size.c_str(),
                                     "--render",   device.c_str(), "--audio",    "null"};
    if (!replay.empty()) {
        argv.insert(argv.end(), {"--replay", replay.c_str()});
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, BENCH_CLIENT, &actions, nullptr, const_cast<char* const*>(argv.data()), environ) ==
        0) {
        waitpid(pid, &status, 0);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

void DemoFrame(benchmark::State& state, const std::string& device, const std::string& size, bool mouse) {
    const fs::path work = fs::temp_directory_path() / ("bench-render-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string replay = mouse ? MouseReplay(size, work).string() : std::string();
    Run last;
    for (auto _ : state) {
        const Run first = Client(kShortFrames, device, size, work, replay);
        last = Client(kLongFrames, device, size, work, replay);
        if (!first.ok || !last.ok) {
            const std::string why = "the client failed: " + (first.ok ? last : first).log.substr(0, 2000);
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime((last.seconds - first.seconds) / (kLongFrames - kShortFrames));
    }
    static const std::regex counts(R"(last frame: (\d+) draws, (\d+) triangles)");
    if (std::smatch m; std::regex_search(last.log, m, counts)) {
        state.counters["draws"] = std::stod(m[1].str());
        state.counters["triangles"] = std::stod(m[2].str());
    }
    fs::remove_all(work);
}

void Configure(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

// Goal: under 33 ms a frame on the OpenGL ES device at 1280x720.
BENCHMARK_CAPTURE(DemoFrame, gles_1280x720, "gles", "1280x720", false)->Apply(Configure);
BENCHMARK_CAPTURE(DemoFrame, null_1280x720, "null", "1280x720", false)->Apply(Configure);
BENCHMARK_CAPTURE(DemoFrame, gles_1920x1080, "gles", "1920x1080", false)->Apply(Configure);
BENCHMARK_CAPTURE(DemoFrame, null_1920x1080, "null", "1920x1080", false)->Apply(Configure);
// Goal: with the mouse, within 1.5 times the same frame without it.
BENCHMARK_CAPTURE(DemoFrame, null_1920x1080_mouse, "null", "1920x1080", true)->Apply(Configure);

BENCHMARK_MAIN();
