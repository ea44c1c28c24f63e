/*
 * Keeps the process-wide application state and answers questions about paths, platform, device and
 * network. Configure fills the settings and the profile, and the getters return copies of what it
 * stored, or defaults before it has run. Quit and pause are flags that the player loop reaches
 * through hooks installed during static initialisation. A reset function is registered at the same
 * stage.
 */
#include "engine/platform/Application.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/PlatformProfile.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace Engine {

namespace {

// Only the quit, exit code and pause members are atomic. The others are plain data, so they must
// not be written while another thread reads them.
struct ApplicationState {
    ApplicationSettings settings;
    PlatformProfile profile;
    std::atomic<bool> quitting{false};
    std::atomic<int> exitCode{0};
    std::atomic<bool> paused{false};
    ThreadPriority loadingPriority = ThreadPriority::BelowNormal;
};

// Built on first use, so it is ready even for a call made while other statics are being
// initialised.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// The player loop sits below the platform: it stops when the application quits and passes pauses up.
[[maybe_unused]] const bool loopHooked = [] {
    PlayerLoop::SetApplicationHooks(&Application::IsQuitting, &Application::SetPaused);
    return true;
}();

} // namespace

// The folders are made before the shared state is touched, so a failure here leaves the previous
// settings and profile in place. Folders that already exist are fine.
void Application::Configure(const ApplicationSettings& settings) {
    PlatformProfile profile = PlatformProfile::For(settings);
    std::filesystem::create_directories(profile.persistentDataPath);
    std::filesystem::create_directories(profile.temporaryCachePath);
    ApplicationState& state = State();
    state.settings = settings;
    state.profile = std::move(profile);
}

std::string Application::DataPath() {
    return State().profile.dataPath;
}
std::string Application::PersistentDataPath() {
    return State().profile.persistentDataPath;
}
std::string Application::StreamingAssetsPath() {
    return State().profile.streamingAssetsPath;
}
std::string Application::TemporaryCachePath() {
    return State().profile.temporaryCachePath;
}

RuntimePlatform Application::Platform() {
    return State().profile.platform;
}
std::string Application::PlatformFolderName() {
    return State().profile.folderName;
}
bool Application::IsMobilePlatform() {
    return State().profile.mobile;
}
bool Application::IsDevelopmentBuild() {
    return State().settings.developmentBuild;
}
std::string Application::DevelopmentScriptsPath() {
    const ApplicationSettings& settings = State().settings;
    return settings.developmentBuild ? settings.developmentScripts.string() : std::string();
}
std::string Application::Version() {
    return State().settings.version;
}
std::string Application::Identifier() {
    return State().settings.identifier;
}
std::string Application::ProductName() {
    return State().settings.productName;
}
std::string Application::SystemLanguage() {
    return State().settings.systemLanguage;
}

int Application::ProcessorCount() {
    // The library may report 0 when the count is unknown; callers still get at least 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
std::string Application::DeviceModel() {
    return State().profile.deviceModel;
}
std::string Application::OperatingSystem() {
    return State().profile.operatingSystem;
}

int Application::SystemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Multiplying as long long avoids overflow where long has 32 bits: 1048576 pages of 4096 bytes
    // are 4294967296 bytes, which gives 4096.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void Application::Quit(int exitCode) {
    ApplicationState& state = State();
    // exchange returns the old value, so only the first caller stores its code: Quit(3) followed
    // by Quit(0) exits with 3.
    if (!state.quitting.exchange(true))
        state.exitCode.store(exitCode);
}

bool Application::IsQuitting() {
    return State().quitting.load();
}
int Application::ExitCode() {
    return State().exitCode.load();
}

void Application::SetPaused(bool paused) {
    State().paused.store(paused);
}
bool Application::IsPaused() {
    return State().paused.load();
}

void Application::ResetForTests() {
    // Members are reset one by one because the atomics make the struct non-assignable.
    ApplicationState& state = State();
    state.settings = {};
    state.profile = {};
    state.quitting.store(false);
    state.exitCode.store(0);
    state.paused.store(false);
    state.loadingPriority = ThreadPriority::BelowNormal;
    targetFrameRate = -1;
    lowMemory.Clear();
    networkClassFolder = "/sys/class/net";
}

void Application::SetBackgroundLoadingPriority(ThreadPriority priority) {
    // Only records the choice; no thread is changed here.
    State().loadingPriority = priority;
}

ThreadPriority Application::BackgroundLoadingPriority() {
    return State().loadingPriority;
}

namespace {

// A missing or unreadable file gives an empty string, not an exception.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

NetworkReachability Application::InternetReachability() {
    constexpr unsigned long kUp = 0x1, kLoopback = 0x8;
    constexpr int kPointToPoint = 512, kRawIp = 519;
    NetworkReachability best = NetworkReachability::NotReachable;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries, and the answer is
    // NotReachable.
    for (const auto& entry : std::filesystem::directory_iterator(networkClassFolder, ec)) {
        unsigned long flags = 0;
        int type = 0;
        try {
            // Base 16 accepts the 0x prefix: "0x1003" has the up bit set and the loopback bit
            // clear, so it passes the test below. An empty or malformed line throws, and the
            // interface is skipped.
            flags = std::stoul(FirstLine(entry.path() / "flags"), nullptr, 16);
            type = std::stoi(FirstLine(entry.path() / "type"));
        } catch (const std::exception&) {
            continue;
        }
        const std::string state = FirstLine(entry.path() / "operstate");
        // Some drivers never report a link state and stay at "unknown", so that counts as working.
        // An unreadable state is empty and is rejected.
        if ((flags & kUp) == 0 || (flags & kLoopback) != 0 || (state != "up" && state != "unknown")) {
            continue;
        }
        if (type == kPointToPoint || type == kRawIp) {
            // max keeps a local-area result (2) found earlier from being lowered to carrier (1);
            // the other branch can assign directly, as 2 is the highest value.
            best = std::max(best, NetworkReachability::ReachableViaCarrierDataNetwork);
        } else {
            best = NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return best;
}

} // namespace Engine

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Engine::Application", [] { Engine::Application::ResetForTests(); });

} // namespace
