#pragma once

#include "engine/platform/ApplicationSettings.h"
#include "engine/platform/RuntimePlatform.h"

#include <string>

namespace Engine {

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

    // Priority of background loading threads.
    static void SetBackgroundLoadingPriority(ThreadPriority priority);
    static ThreadPriority BackgroundLoadingPriority();

    static void ResetForTests();
};

} // namespace Engine
