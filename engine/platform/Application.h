#pragma once

#include "engine/core/Event.h"
#include "engine/platform/ApplicationSettings.h"
#include "engine/platform/RuntimePlatform.h"

#include <string>

namespace Engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// Application paths, platform identity and device facts, and the quit and pause state.
// Folders follow the platform profile (see PlatformProfile.h). Configure runs once at start-up, before
// other threads read; the quit and pause state may be read and set from any thread.
class Application {
public:
    // Creates the persistent data and temporary cache folders; throws when they cannot be made.
    static void Configure(const ApplicationSettings& settings);

    static std::string DataPath();
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();
    static std::string TemporaryCachePath();

    static RuntimePlatform Platform();
    // "Linux" or "Android".
    static std::string PlatformFolderName();
    static bool IsEditor() { return false; }
    static bool IsMobilePlatform();
    static bool IsDevelopmentBuild();
    // The development build's loose-script folder; empty in other builds or when the build names none.
    static std::string DevelopmentScriptsPath();
    static std::string Version();
    static std::string Identifier();
    static std::string ProductName();
    static std::string SystemLanguage();

    static int ProcessorCount();
    static bool Is64BitProcess() { return sizeof(void*) == 8; }
    static std::string DeviceModel();
    static std::string OperatingSystem();
    // In megabytes.
    static int SystemMemorySize();

    // Asks the player loop to stop after the current frame; the first request's exit code is kept.
    static void Quit(int exitCode = 0);
    static bool IsQuitting();
    static int ExitCode();

    // Plain state; the player loop tells the components.
    static void SetPaused(bool paused);
    static bool IsPaused();

    // Frames per second the player aims at; -1 is the platform default.
    static int TargetFrameRate() { return targetFrameRate; }
    static void SetTargetFrameRate(int rate) { targetFrameRate = rate; }
    // Shader model of the graphics device times ten; the headless device reports 5.0.
    static int GraphicsShaderLevel() { return 50; }
    // From the interfaces that are up with a working link: a point-to-point or raw-IP link is the carrier
    // network, any other link except loopback the local-area network, which wins over the carrier.
    static NetworkReachability InternetReachability();
    // Where the interfaces are listed, one folder each.
    static inline std::string networkClassFolder = "/sys/class/net";
    // Raised on the main thread when the device warns of low memory.
    static inline Event<> lowMemory;

    // Priority of background loading threads.
    static void SetBackgroundLoadingPriority(ThreadPriority priority);
    static ThreadPriority BackgroundLoadingPriority();

    static void ResetForTests();

private:
    static inline int targetFrameRate = -1;
};

} // namespace Engine
