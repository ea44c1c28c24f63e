/*
 * Looks up the component's transform and object on first use, and turns the engine's destroy and
 * quit callbacks into flags and events. The quit flag is shared by the whole process and makes
 * Delete(time) do nothing from then on.
 */
#include "foundation/QBehaviour.h"

#include "engine/core/ResetRegistry.h"
Engine::Transform& QBehaviour::CachedTransform() {
    if (!_cachedTransform) {
        _cachedTransform = &GetTransform();
    }
    return *_cachedTransform;
}

Engine::GameObject& QBehaviour::CachedGameObject() {
    if (!_cacheGameObject) {
        _cacheGameObject = &GetGameObject();
    }
    return *_cacheGameObject;
}

void QBehaviour::Delete(float time) {
    if (isApplicationQuited) {
        return;
    }
    Engine::Object::Destroy(&GetGameObject(), time);
}

void QBehaviour::DeleteSelf() {
    Engine::Object::Destroy(this);
}

void QBehaviour::OnDestroy() {
    // Handlers already see the flag set. The component's own event comes before the shared one.
    IsDestroyed = true;
    if (DestroyEvent.HasHandlers()) {
        DestroyEvent.Invoke(*this);
    }
    if (StaticDestroyEvent.HasHandlers()) {
        StaticDestroyEvent.Invoke(*this);
    }
}

void QBehaviour::OnApplicationQuit() {
    // Every component hears the quit; the flag and the callback belong to the process.
    if (isApplicationQuited) {
        return;
    }
    // Set before the callback runs, so a Delete(time) made from inside it is already ignored.
    isApplicationQuited = true;
    if (ApplicationQuitEvent) {
        ApplicationQuitEvent();
    }
}

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("QBehaviour", [] { QBehaviour::ResetForTests(); });

} // namespace
