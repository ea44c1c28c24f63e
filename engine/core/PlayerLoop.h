#pragma once

#include "engine/core/Clock.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// One frame: time, queued log messages, input, Start and Update, routines, tweens, animation, LateUpdate,
// engine systems (physics, UI events and layout, cameras), end-of-frame routines, deferred destruction, quit.
class PlayerLoop {
public:
    // Facilities that step once per frame, in this order: input first, tweens and animation after the
    // routines and before LateUpdate, the rest after it; physics-driven animation just before physics.
    enum class Phase {
        Input,
        Tween,
        Animation,
        Physics,
        UIEvents,
        UILayout,
        Render,
        EndOfFrame,
        PhysicsAnimation
    };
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

    // The application layer above the core: whether it has asked to quit (ends Run), what it does on a
    // pause, and work that ends shutdown (such as closing the key-value store). Set by the platform
    // library when it is linked; without it the loop never quits by itself and a pause only reaches the
    // components.
    using QuitCheck = bool (*)();
    using PauseListener = void (*)(bool);
    using ShutdownStep = void (*)();
    static void SetApplicationHooks(QuitCheck quitCheck, PauseListener pauseListener);
    static void AddShutdownStep(ShutdownStep step);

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
    static inline QuitCheck quitCheck = nullptr;
    static inline PauseListener pauseListener = nullptr;
    static std::vector<ShutdownStep>& ShutdownSteps();
};

} // namespace Engine
