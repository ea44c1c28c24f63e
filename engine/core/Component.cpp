/*
 * Drives a component's activation callbacks from its owner's activity and its own enabled flag.
 * The awoken and enableCalled flags record what has already run, so refreshing twice in the same
 * state calls nothing more.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Transform.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

const std::string& Component::Name() const {
    return owner->Name();
}

void Component::SetName(std::string_view value) {
    owner->SetName(value);
}

bool Component::IsActiveAndEnabled() const {
    return !WasDestroyed() && owner != nullptr && IsEnabled() && owner->ActiveInHierarchy();
}

void Component::RefreshActivation() {
    if (owner == nullptr) {
        return; // not attached yet: attaching refreshes
    }
    bool active = !WasDestroyed() && owner->ActiveInHierarchy();
    if (active && !awoken) {
        awoken = true;
        Awake();
        // Awake may deactivate the owner or destroy this component, so activity is read again
        // before OnEnable.
        active = !WasDestroyed() && owner->ActiveInHierarchy();
    }
    if (active && IsEnabled() && !enableCalled) {
        // Set before the call, so a refresh from inside OnEnable does not call it twice.
        enableCalled = true;
        OnEnable();
    } else if ((!active || !IsEnabled()) && enableCalled) {
        enableCalled = false;
        OnDisable();
    }
}

void Component::DestroyNow() {
    if (this == owner->transform) {
        Log::Error("Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(this)) {
        RoutineRunner::StopAll(*b);
    }
    if (enableCalled) {
        enableCalled = false;
        OnDisable();
    }
    if (awoken) {
        OnDestroy();
    }
    MarkDestroyed();
    // Comes last because erasing the owner's shared_ptr may free this component.
    owner->Detach(*this);
}

} // namespace Engine
