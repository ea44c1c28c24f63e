/*
 * Keeps a behaviour's enabled flag in step with its activation callbacks and passes its routines
 * to RoutineRunner with this behaviour as host.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace Engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    // Stored first, because RefreshActivation reads the flag through IsEnabled to choose OnEnable
    // or OnDisable.
    enabled = value;
    RefreshActivation();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (WasDestroyed() || !GetGameObject().ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
        return {};
    }
    return RoutineRunner::Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    RoutineRunner::Stop(handle);
}

void Behaviour::StopAllRoutines() {
    RoutineRunner::StopAll(*this);
}

} // namespace Engine
