#pragma once

#include "engine/core/Clock.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// One frame: time, queued log messages, input, Start and Update, routines, animation, LateUpdate, engine
// systems (physics, UI events and layout, cameras), end-of-frame routines, deferred destruction, quit.
class PlayerLoop {
public:
    // Engine facilities that step once per frame, in this order: animation before LateUpdate, the rest
    // after it.
    enum class Phase { Input, Animation, Physics, UIEvents, UILayout, Render, EndOfFrame };
    using System = std::function<void()>;

    static void SetClock(std::unique_ptr<Clock> clock);
    static Clock& GetClock();
    static int AddSystem(Phase phase, System system);
    static void RemoveSystem(int id);
    static bool HasSystem(int id);

    static void RunFrame();
    // Runs frames until the application quits or `maxFrames` frames have run (negative: no limit).
    // Returns the number of frames run.
    static int Run(int maxFrames = -1);

    // Delivers application pause or resume to every awake component.
    static void SetApplicationPaused(bool paused);
    // Quit notification to every awake component, then every scene is torn down.
    static void Shutdown();
    static bool HasShutDown() { return shutDown; }

    // Drops every object, routine, scheduled destruction and system; resets time. For tests and restarts.
    static void Reset();

private:
    static void RunSystems(Phase phase);
    static void ForEachAwakeComponent(const std::function<void(class Component&)>& fn);

    struct Entry {
        int id;
        Phase phase;
        System system;
    };
    static inline std::unique_ptr<Clock> clock;
    static inline std::vector<Entry> systems;
    static inline int nextSystemId = 1;
    static inline bool shutDown = false;
};

} // namespace Engine
