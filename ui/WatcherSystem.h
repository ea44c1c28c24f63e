#pragma once

#include "engine/script/LuaFunction.h"

namespace BrixFramework {

// Ticked once per frame: re-sorts the head-top displays every `HubSortInternal` seconds, and tells a script
// function when no key, button or touch has been held for `InputWatcherDuration` seconds (1) and when
// input resumes (0). Both are off until a script sets them. The clock is the time since the scene loaded.
class WatcherSystem {
public:
    static inline float HubSortInternal = -1;
    static inline bool InputWatcherEnable = false;
    static inline float InputWatcherDuration = 120;

    static void OnUpdate();
    // Switches the idle watcher and restarts its deadline; the idle state stays as it is.
    static void SetInputWatcherEnable(bool b);
    // An empty function clears the callback.
    static void SetInputStateChanged(Engine::LuaFunction callback);

    static bool IsInNoInputState() { return isInNoInputState; }
    // Clock time after which the next sort runs.
    static float HubSortNextTime() { return hubSortNextTime; }
    static void ResetForTests();

private:
    static void setInputState(bool b);

    static inline float hubSortNextTime = 0;
    static inline bool isInNoInputState = false;
    static inline float inputCheckNextTime = 120;
    static inline Engine::LuaFunction InputStateChanged;
};

} // namespace BrixFramework
