/*
 * Drives the frame: the clock advances time, then component callbacks, routines and registered
 * systems run in a fixed sequence, and due destructions come last. RunFrame gathers the active
 * components once, after the input systems, and walks that same list for Start, Update and
 * LateUpdate. Callbacks and systems run through Guarded, so a standard exception from one does not
 * keep the rest from running. Run repeats frames and ends with Shutdown, which takes effect once
 * until Reset clears its flag.
 */
#include "engine/core/PlayerLoop.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace Engine {

namespace {

// Depth first, with an object's own components ahead of its children's. Without `includeInactive`,
// an inactive object cuts off its whole subtree, so ActiveSelf is enough and parents need no
// check.
void Collect(GameObject& go, bool includeInactive, std::vector<Ref<Component>>& out) {
    if (!includeInactive && !go.ActiveSelf()) {
        return;
    }
    for (const auto& c : go.Components()) {
        out.emplace_back(c);
    }
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Collect(t.GetChild(i).GetGameObject(), includeInactive, out);
    }
}

// Every component of the loaded scenes, into `out`.
void AllComponents(bool includeInactive, std::vector<Ref<Component>>& out) {
    SceneManager::ForEachScene([&](Scene& scene) {
        scene.ForEachRoot([&](const std::shared_ptr<GameObject>& root) {
            if (!root->WasDestroyed()) {
                Collect(*root, includeInactive, out);
            }
        });
    });
}

// The frame's lists, kept from frame to frame so that a warm frame allocates nothing.
ScratchBuffers<std::vector<Ref<Component>>> componentLists;
ScratchBuffers<std::vector<PlayerLoop::System>> systemLists;

// A failing call is logged and does not stop the frame.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

} // namespace

void PlayerLoop::SetClock(std::unique_ptr<Clock> c) {
    clock = std::move(c);
}

Clock& PlayerLoop::GetClock() {
    if (!clock) {
        clock = std::make_unique<FixedStepClock>();
    }
    return *clock;
}

int PlayerLoop::AddSystem(Phase phase, System system) {
    // The id is stored before it is incremented. Reset leaves the counter alone, so an id kept
    // from before a reset cannot match a later system.
    systems.push_back({nextSystemId, phase, std::move(system)});
    return nextSystemId++;
}

void PlayerLoop::RemoveSystem(int id) {
    std::erase_if(systems, [id](const Entry& e) { return e.id == id; });
}

bool PlayerLoop::HasSystem(int id) {
    return std::any_of(systems.begin(), systems.end(), [id](const Entry& e) { return e.id == id; });
}

void PlayerLoop::RunSystems(Phase phase) {
    // Copies the due systems first, because a system may add or remove systems while it runs. One
    // added now waits for the phase's next run, and one removed now still runs in this pass.
    auto due = systemLists.Take();
    for (const auto& e : systems) {
        if (e.phase == phase) {
            due->push_back(e.system);
        }
    }
    for (auto& s : *due) {
        Guarded(s);
    }
}

void PlayerLoop::ForEachAwakeComponent(const std::function<void(Component&)>& fn) {
    auto comps = componentLists.Take();
    AllComponents(false, *comps);
    for (auto& ref : *comps) {
        // An earlier call in the pass may have destroyed this component, in which case the Ref
        // reads as null.
        if (Component* c = ref.Get(); c != nullptr && ComponentCalls::IsAwake(*c)) {
            Guarded([&] { fn(*c); });
        }
    }
}

void PlayerLoop::RunFrame() {
    Clock& c = GetClock();
    double delta = c.NextFrameDelta();
    Time::BeginFrame(delta, c.Realtime());
    Log::DispatchQueued();
    RunSystems(Phase::Input);

    auto lease = componentLists.Take();
    auto& comps = *lease;
    // Components created by input systems are in this list. Those created later in the frame are
    // not, so they get Start and Update from the next frame.
    AllComponents(false, comps);
    // Start goes through the whole list before the first Update, so an Update can rely on what
    // other listed components set up in Start.
    for (auto& ref : comps) {
        if (Component* comp = ref.Get()) {
            Guarded([&] { ComponentCalls::StartIfNeeded(*comp); });
        }
    }
    // State is tested at the moment of the call: a component that an earlier Update disabled or
    // destroyed is skipped here and again in the LateUpdate pass.
    for (auto& ref : comps) {
        if (Component* comp = ref.Get();
            comp != nullptr && ComponentCalls::IsStarted(*comp) && comp->IsActiveAndEnabled()) {
            Guarded([&] { ComponentCalls::Update(*comp); });
        }
    }
    RoutineRunner::StepFrame();
    RunSystems(Phase::Tween);
    RunSystems(Phase::Animation);
    for (auto& ref : comps) {
        if (Component* comp = ref.Get();
            comp != nullptr && ComponentCalls::IsStarted(*comp) && comp->IsActiveAndEnabled()) {
            Guarded([&] { ComponentCalls::LateUpdate(*comp); });
        }
    }
    RunSystems(Phase::PhysicsAnimation);
    RunSystems(Phase::Physics);
    // Must follow the physics systems, as it also marks this frame's fixed step as done for
    // routines that wait from here on.
    RoutineRunner::StepFixedUpdate();
    RunSystems(Phase::UIEvents);
    RunSystems(Phase::UILayout);
    RunSystems(Phase::Render);
    RoutineRunner::StepEndOfFrame();
    RunSystems(Phase::EndOfFrame);
    ObjectLifetime::ProcessDue();
}

int PlayerLoop::Run(int maxFrames) {
    int frames = 0;
    // The quit check comes before each frame, so a limit of 0 runs no frame yet still shuts down;
    // a limit of 3 runs frames with `frames` at 0, 1 and 2 and returns 3.
    while ((maxFrames < 0 || frames < maxFrames) && !(quitCheck != nullptr && quitCheck())) {
        RunFrame();
        ++frames;
    }
    Shutdown();
    return frames;
}

void PlayerLoop::SetApplicationPaused(bool paused) {
    if (pauseListener != nullptr) {
        pauseListener(paused);
    }
    ForEachAwakeComponent([paused](Component& c) { ComponentCalls::ApplicationPause(c, paused); });
}

void PlayerLoop::Shutdown() {
    if (shutDown) {
        return;
    }
    // Set before the callbacks, so that a component calling Shutdown from its quit notification
    // returns at once.
    shutDown = true;
    ForEachAwakeComponent([](Component& c) { ComponentCalls::ApplicationQuit(c); });
    SceneManager::Reset();
    RoutineRunner::Clear();
    ObjectLifetime::Clear();
    for (ShutdownStep step : ShutdownSteps()) {
        step();
    }
}

void PlayerLoop::SetApplicationHooks(QuitCheck check, PauseListener listener) {
    quitCheck = check;
    pauseListener = listener;
}

void PlayerLoop::AddShutdownStep(ShutdownStep step) {
    auto& steps = ShutdownSteps();
    // A step added twice runs once.
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) {
        steps.push_back(step);
    }
}

std::vector<PlayerLoop::ShutdownStep>& PlayerLoop::ShutdownSteps() {
    // A local static is built on the first call, so steps can be added from static initialisers in
    // other source files.
    static std::vector<ShutdownStep> steps;
    return steps;
}

// Sends no quit notification and runs no shutdown steps. The hooks and the shutdown steps stay
// registered, and the next GetClock creates a fixed-step clock.
void PlayerLoop::Reset() {
    SceneManager::Reset();
    RoutineRunner::Clear();
    ObjectLifetime::Clear();
    systems.clear();
    clock.reset();
    Time::Reset();
    shutDown = false;
}

} // namespace Engine
